#include "syncwait.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QTimerEvent>
#include <deque>
#include <vector>

namespace {

struct Held {
  QPointer<QObject> object;
  std::function<void()> fn;
  int timerId = 0;  // a held timer event of `object`; 0 for a function
};

struct State {
  std::vector<QPointer<QObject>> owners;  // in order of their waits
  std::deque<Held> held;
  int waits = 0;  // waits running the event loop now
  bool releasePosted = false;
};

State& state()
{
  static State s;
  return s;
}

bool isWithin(const QObject* object, const QObject* owner)
{
  for (const QObject* o = object; o; o = o->parent())
    if (o == owner)
      return true;
  return false;
}

// Holds the timer events of waiting objects while a wait runs the event loop.
class TimerHold : public QObject {
public:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (event->type() != QEvent::Timer || !QxSyncWait::holding(watched))
      return false;
    const int id = static_cast<QTimerEvent*>(event)->timerId();
    // A repeating timer that ticks several times during the wait ticks once afterwards.
    for (const Held& h : state().held)
      if (h.timerId == id && h.object == watched)
        return true;
    state().held.push_back({QPointer<QObject>(watched), {}, id});
    return true;
  }
};

void deliver(Held& h)
{
  if (h.timerId != 0) {
    QTimerEvent event(h.timerId);
    QCoreApplication::sendEvent(h.object, &event);
  } else {
    h.fn();
  }
}

void releaseHeld()
{
  State& s = state();
  s.releasePosted = false;
  std::deque<Held> pending;
  pending.swap(s.held);
  while (!pending.empty()) {
    Held h = std::move(pending.front());
    pending.pop_front();
    if (!h.object)
      continue;
    // Still (or again) in a step of its own: kept, in order, for later.
    if (QxSyncWait::holding(h.object)) {
      s.held.push_back(std::move(h));
      continue;
    }
    deliver(h);
  }
}

void postRelease()
{
  State& s = state();
  if (s.releasePosted || s.held.empty() || !QCoreApplication::instance())
    return;
  s.releasePosted = true;
  QMetaObject::invokeMethod(QCoreApplication::instance(), &releaseHeld, Qt::QueuedConnection);
}

}  // namespace

QxSyncWait::Owner::Owner(QObject* owner) : owner_(owner)
{
  if (owner_)
    state().owners.emplace_back(owner_);
}

QxSyncWait::Owner::~Owner()
{
  if (!owner_)
    return;
  auto& owners = state().owners;
  for (auto it = owners.rbegin(); it != owners.rend(); ++it) {
    if (it->data() == owner_) {
      owners.erase(std::next(it).base());
      break;
    }
  }
  // What was held runs once the step that waited has returned to the event loop.
  postRelease();
}

bool QxSyncWait::runsEventLoop()
{
  const QCoreApplication* app = QCoreApplication::instance();
  return app && app->inherits("QGuiApplication");
}

void QxSyncWait::wait(const std::function<bool()>& done)
{
  static TimerHold* hold = nullptr;
  State& s = state();
  if (s.waits++ == 0) {
    if (!hold)
      hold = new TimerHold;
    QCoreApplication::instance()->installEventFilter(hold);
  }
  // Wakes the loop now and then, so that `done` is looked at whatever arrives.
  QTimer tick;
  tick.start(50);
  while (!done())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
  if (--s.waits == 0)
    QCoreApplication::instance()->removeEventFilter(hold);
}

bool QxSyncWait::holding(const QObject* object)
{
  if (!object)
    return false;
  for (const QPointer<QObject>& owner : state().owners)
    if (owner && isWithin(object, owner))
      return true;
  return false;
}

void QxSyncWait::later(const QObject* object, std::function<void()> fn)
{
  if (!holding(object)) {
    fn();
    return;
  }
  state().held.push_back({QPointer<QObject>(const_cast<QObject*>(object)), std::move(fn), 0});
}
