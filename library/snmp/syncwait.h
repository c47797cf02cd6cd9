#pragma once
// Waiting for the answer of a synchronous request without holding the
// program. In a program with a user interface the wait runs the event loop:
// windows paint, other windows' timers fire, sockets are served (answers of
// other requests, the accessibility bus). What belongs to the object that
// waits (a page and everything in it) does not run in the middle of its own
// step: no user input reaches any window during the wait (it is delivered
// afterwards), and the object's timer events and the completions of its
// other requests are held and delivered once its step is over, in order.
//
//   {
//     QxSyncWait::Owner owner(page);   // around a synchronous request of the page
//     request.Read(...);               // the engine waits through QxSyncWait::wait()
//   }
//
// A program without a user interface (a QCoreApplication, the engine's own
// tests) has nothing to keep alive: the engine then waits on its sockets.

#include <QObject>
#include <functional>

class QxSyncWait {
public:
  // Marks `owner` as waiting for as long as it lives; nests.
  class Owner {
  public:
    explicit Owner(QObject* owner);
    ~Owner();
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;

  private:
    QObject* owner_;
  };

  // Whether waits run the event loop (a GUI application exists).
  static bool runsEventLoop();
  // Runs the event loop, without user input, until `done()` holds.
  static void wait(const std::function<bool()>& done);
  // Whether `object` or one of its ancestors is waiting.
  static bool holding(const QObject* object);
  // Runs `fn` once neither `object` nor an ancestor waits any more (at once
  // when none does); dropped when `object` is destroyed first.
  static void later(const QObject* object, std::function<void()> fn);
};
