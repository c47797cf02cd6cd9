#include "mainform.h"

#include "about.h"
#include "errors.h"
#include "frontpanelart.h"
#include "hostpaths.h"
#include "lampshape.h"
#include "devicetables.h"
#include "prompter.h"
#include "request2edits.h"
#include "modelconstants.h"
#include "pendingchanges.h"
#include "pendingchangeswindow.h"
#include "shelllog.h"
#include "snmpsession.h"
#include "statustarget.h"
#include "ui_mainform.h"
#include "wait.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QDir>
#include <QLayout>
#include <QStandardPaths>
#include <QStatusBar>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int StatusBarHeight = 21;
constexpr char DiscardQuestion[] = "All of your changes will be discarded! continue?";
constexpr char CloseCaption[] = "Unsaved Changes";
constexpr char CloseQuestion[] =
    "%1 on the device.\n\n"
    "Yes: save and activate them (the device restarts), then close.\n"
    "No: leave them on the device unsaved (a restart of the device loses them), and close.\n"
    "Cancel: keep the module open.";

std::unique_ptr<QxSNMPRequest2Edits> makeBinding(QWidget* owner, const QxSNMPVarDef* table)
{
  auto binding = std::make_unique<QxSNMPRequest2Edits>(owner);
  binding->Request.Vars.Assign(QxSNMPVarList(table, SVT_SV, 0));
  return binding;
}

}  // namespace

TMainForm::TMainForm(const Timing& timing)
    : ui_(std::make_unique<Ui::TMainForm>()), timing_(timing)
{
  // Construction: the shipped catalogs, so that even the earliest error
  // speaks the catalog's language.
  qap::loadCatalogsPass1();
  QxSNMPSecurity.Version = SNMP_V3;

  ui_->setupUi(this);
  // Drawn at the screen's pixel ratio: sharp at 200 % as at 100 %.
  const qreal ratio = devicePixelRatioF();
  const QPixmap frontPanel = qap::frontPanelPicture(ratio);
  ui_->Image1->setPixmap(frontPanel);
  const std::pair<QxLampShape*, qap::Lamp> lamps[] = {{ui_->Sh_power, qap::Lamp::Power},
                                                      {ui_->Sh_Lan, qap::Lamp::Lan},
                                                      {ui_->Sh_11g, qap::Lamp::Band11g},
                                                      {ui_->Sh_11a, qap::Lamp::Band11a}};
  for (const auto& [shape, which] : lamps) {
    shape->setLampName(qap::lampName(which));
    const QRect under = shape->geometry().translated(-ui_->Image1->pos());
    QPixmap backdrop = frontPanel.copy(QRectF(QPointF(under.topLeft()) * ratio, QSizeF(under.size()) * ratio).toRect());
    backdrop.setDevicePixelRatio(ratio);
    shape->setBackdrop(backdrop);
  }

  // Panel 0 is 50 pixels at least and, being the only one, takes the whole bar.
  statusPanel_ = StatusPanel(ui_->MainStatusBar, 0);
  ui_->MainStatusBar->removeWidget(statusPanel_);
  ui_->MainStatusBar->addWidget(statusPanel_, 1);
  statusPanel_->show();
  statusPanel_->setMinimumWidth(50);
  ui_->MainStatusBar->setFixedHeight(StatusBarHeight);
  // The changes this module made that the device has not saved yet.
  unsavedPanel_ = new QLabel(ui_->MainStatusBar);
  unsavedPanel_->setObjectName(QStringLiteral("LB_Unsaved"));
  ui_->MainStatusBar->addPermanentWidget(unsavedPanel_);
  connect(&qap::PendingChanges::instance(), &qap::PendingChanges::changed, this, &TMainForm::showUnsaved);
  showUnsaved();

  // Members as well as children: destroyed with the window's members, yet
  // found by name like the window's other parts.
  for (QTimer* timer : {&Timer1, &Timer2, &Timer3, &Timer4})
    timer->setParent(this);
  Timer1.setObjectName(QStringLiteral("Timer1"));
  Timer2.setObjectName(QStringLiteral("Timer2"));
  Timer3.setObjectName(QStringLiteral("Timer3"));
  Timer4.setObjectName(QStringLiteral("Timer4"));
  Timer1.setInterval(timing_.lampPollMs);
  Timer2.setInterval(timing_.slowBlinkMs);
  Timer3.setInterval(timing_.fastBlinkMs);
  Timer4.setInterval(timing_.addressPollMs);
  connect(&Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
  connect(&Timer2, &QTimer::timeout, this, &TMainForm::Timer2Timer);
  connect(&Timer3, &QTimer::timeout, this, &TMainForm::Timer3Timer);
  connect(&Timer4, &QTimer::timeout, this, &TMainForm::Timer4Timer);

  connectMenu();
}

TMainForm::~TMainForm()
{
  // A binding waits for its outstanding answers while it is destroyed, and
  // the event loop runs meanwhile: no timer may reach a binding on its way out.
  for (QTimer* timer : {&Timer1, &Timer2, &Timer3, &Timer4})
    timer->stop();
  waiting_.reset();
  lampBinding_.reset();
  addressBinding_.reset();
  saveBinding_.reset();
}

namespace {

// The items of the menus below `actions`, without the menus themselves and separators.
QList<QAction*> menuItems(const QList<QAction*>& actions)
{
  QList<QAction*> items;
  for (QAction* action : actions) {
    if (action->menu())
      items += menuItems(action->menu()->actions());
    else if (!action->isSeparator())
      items.append(action);
  }
  return items;
}

}  // namespace

void TMainForm::connectMenu()
{
  connect(ui_->cfSaveandActivate1, &QAction::triggered, this, &TMainForm::cfSaveandActivate1Click);
  connect(ui_->cfDiscardChanges1, &QAction::triggered, this, &TMainForm::cfDiscardChanges1Click);
  connect(ui_->cfPendingChanges1, &QAction::triggered, this, &TMainForm::cfPendingChanges1Click);
  connect(ui_->About1, &QAction::triggered, this, &TMainForm::About1Click);
  // Every other item opens a page; it stays disabled until a page library
  // hands over its page (setPages), keeping its place in the menu.
  const QList<QAction*> own{ui_->cfSaveandActivate1, ui_->cfDiscardChanges1, ui_->cfPendingChanges1, ui_->About1};
  for (QAction* action : menuItems(ui_->MainMenu1->actions()))
    if (!own.contains(action))
      action->setEnabled(false);
}

void TMainForm::setPages(qap::PageEntries pages)
{
  for (const qap::PageEntry& entry : pages) {
    QAction* action = findChild<QAction*>(QLatin1String(entry.action));
    if (!action) {
      QMenu* menu = ui_->MainMenu1->findChild<QMenu*>(QLatin1String(entry.menu));
      if (!menu) {
        qCWarning(lcShell) << "no menu" << entry.menu << "for the page item" << entry.action;
        continue;
      }
      action = menu->addAction(QString::fromLatin1(entry.caption));
      action->setObjectName(QLatin1String(entry.action));
    }
    action->setEnabled(true);
    const qap::PageFactory factory = entry.create;
    connect(action, &QAction::triggered, this, [this, factory] { openPage(factory); });
  }
  fitMenuBar();
}

// ---- start-up --------------------------------------------------------------

void TMainForm::showStartupMessage(const QString& caption, const QString& text)
{
  qCWarning(lcStartup).noquote() << text;
  QxPrompter::Current().Message(this, caption, text, QxPrompter::Buttons::Ok, QxPrompter::Icon::Warning);
}

bool TMainForm::startSession()
{
  // The SNMPv3 boot counter is per user and never in the program's folder.
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
  try {
    StartSession(folder);
    return true;
  } catch (const QxException& error) {
    showStartupMessage(QLatin1String(qap::ModelName),
                       QStringLiteral("The module cannot start: %1\n(SNMPv3 boot counter folder: %2)")
                           .arg(error.message(), QDir::toNativeSeparators(folder)));
    return false;
  }
}

void TMainForm::takeSessionSettings()
{
  qap::StartupSettings& s = startup_.settings;
  s.Address = QxSNMPDevice.Address;
  s.Port = QxSNMPDevice.Port;
  s.ContextEngineID = QxSNMPScope.ContextEngineID;
  s.ContextName = QxSNMPScope.ContextName;
  s.Version = QxSNMPSecurity.Version;
  s.ReadCommunity = QxSNMPSecurity.ReadCommunity;
  s.WriteCommunity = QxSNMPSecurity.WriteCommunity;
  s.SecurityModel = QxSNMPSecurity.SecurityModel;
  s.SecurityLevel = QxSNMPSecurity.SecurityLevel;
  s.SecurityName = QxSNMPSecurity.SecurityName;
  s.AuthPassword = QxSNMPSecurity.AuthPassword;
  s.PrivPassword = QxSNMPSecurity.PrivPassword;
  s.AuthProtocol = QxSNMPSecurity.AuthProtocol;
  s.PrivProtocol = QxSNMPSecurity.PrivProtocol;
}

void TMainForm::giveSessionSettings() const
{
  const qap::StartupSettings& s = startup_.settings;
  QxSNMPDevice.Address = s.Address;
  QxSNMPDevice.Port = s.Port;
  QxSNMPScope.ContextEngineID = s.ContextEngineID;
  QxSNMPScope.ContextName = s.ContextName;
  QxSNMPSecurity.Version = s.Version;
  QxSNMPSecurity.ReadCommunity = s.ReadCommunity;
  QxSNMPSecurity.WriteCommunity = s.WriteCommunity;
  QxSNMPSecurity.SecurityModel = s.SecurityModel;
  QxSNMPSecurity.SecurityLevel = s.SecurityLevel;
  QxSNMPSecurity.SecurityName = s.SecurityName;
  QxSNMPSecurity.AuthPassword = s.AuthPassword;
  QxSNMPSecurity.PrivPassword = s.PrivPassword;
  QxSNMPSecurity.AuthProtocol = s.AuthProtocol;
  QxSNMPSecurity.PrivProtocol = s.PrivProtocol;
}

void TMainForm::fitMenuBar()
{
  // A menu bar cannot wrap its titles onto a second line: one narrower than
  // its titles hides the last menus (System, Help) behind an extension
  // button. The window widens to show them all; the front panel, lamps
  // included, stays centred above the status bar.
  QWidget* client = ui_->ClientArea;
  const int panelWidth = client->minimumWidth();
  const int width = std::max(panelWidth, ui_->MainMenu1->sizeHint().width());
  const int shift = (width - panelWidth) / 2;
  if (shift <= 0)
    return;
  client->setFixedWidth(width);
  for (QWidget* part : client->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    part->move(part->pos() + QPoint(shift, 0));
}

TMainForm::Outcome TMainForm::FormCreate(const QStringList& arguments)
{
  // The client area is the front panel plus the status bar; the window
  // keeps that size (no maximize button, no resizing).
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                 | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  fitMenuBar();

  if (!startSession())
    return Outcome::SessionFailed;
  QxSNMPSecurity.Version = SNMP_V1;

  const qap::HostRegistry registry = qap::readHostRegistry();
  qap::loadCatalogsPass2(qap::catalogFolder2(registry.helpPath));
  const QString profileFolder = qap::profileFolder(registry);

  if (arguments.isEmpty()) {
    Timer4.stop();
    showStartupMessage(QLatin1String(qap::ModelName), QLatin1String(qap::HostOnlyMessage));
    return Outcome::NoArguments;
  }

  takeSessionSettings();
  startup_.deviceAddressText.clear();
  startup_.profileVersionText.clear();
  try {
    qap::applyArguments(arguments, profileFolder, startup_);
  } catch (const qap::StartupError& error) {
    showStartupMessage(QLatin1String(qap::ModelName), error.message());
    return Outcome::BadSettings;
  }
  giveSessionSettings();
  qCDebug(lcStartup).noquote() << "session:" << qap::describeForLog(startup_.settings);

  setWindowTitle(QLatin1String(qap::ModelName) + QLatin1String(" : ") + startup_.deviceAddressText);

  if (!instanceLock_.acquire(windowTitle())) {
    Timer4.stop();
    showStartupMessage(QStringLiteral("Warning"), QLatin1String(qap::InstanceMessage));
    return Outcome::AnotherInstance;
  }

  startPolling();
  return Outcome::Running;
}

void TMainForm::startPolling()
{
  lampBinding_ = makeBinding(this, qap::LampTable);
  lampBinding_->Request.Timeout = timing_.lampTimeout;
  lampBinding_->Request.Retries = 0;
  lampBinding_->SetStatusTarget(QxStatusTarget(statusPanel_));
  lampBinding_->OnReadDone = [this](QxSNMPRequest2Controls*, const QxSNMPError& result) { lampUpdate(result); };

  addressBinding_ = makeBinding(this, qap::DeviceAddressTable);
  addressBinding_->BindEdit(qap::IPAddressVar, QStringLiteral("%s"), {ui_->IPAddressEdit});
  addressBinding_->BindEdit(qap::SubnetMaskVar, QStringLiteral("%s"), {ui_->SubMaskEdit});
  Timer4Timer();

  saveBinding_ = makeBinding(this, qap::SaveTable);
  // Save and Activate restarts the device: a repeat after a lost answer
  // would restart it twice.
  saveBinding_->Request.Retries = 0;
  saveBinding_->BindControl(qap::SaveActivateVar, ui_->CB_Active);
  saveBinding_->BindControl(qap::DiscardChangesVar, ui_->CB_Discard);
  saveBinding_->OnWriteDone = [this](QxSNMPRequest2Controls*, const QxSNMPError& result) { saveWriteDone(result); };
  // Saved or discarded, the device has no unsaved changes left.
  saveBinding_->Request.OnWriteAccepted = [](const std::vector<QxSNMPWrittenValue>&) {
    qap::PendingChanges::instance().clear();
  };

  savePending_ = false;
  Timer1Timer();
  Timer1.start();
  Timer4.start();
}

// ---- lamps -----------------------------------------------------------------

QxLampShape* TMainForm::lamp(qap::Lamp which) const
{
  switch (which) {
  case qap::Lamp::Power: return ui_->Sh_power;
  case qap::Lamp::Lan: return ui_->Sh_Lan;
  case qap::Lamp::Band11g: return ui_->Sh_11g;
  case qap::Lamp::Band11a: return ui_->Sh_11a;
  }
  return nullptr;
}

void TMainForm::Timer1Timer()
{
  if (!lampBinding_)
    return;
  try {
    lampBinding_->Refresh();
  } catch (const QxException& error) {
    // An address that cannot be resolved fails every poll the same way; it
    // is shown like a device that does not answer, not as a box every 3 s.
    lampsOffLine(error.message());
  }
}

void TMainForm::lampsOffLine(const QString& message)
{
  Timer2.stop();
  Timer3.stop();
  statusPanel_->setText(message);
  for (const qap::Lamp which : qap::AllLamps) {
    lamp(which)->setColor(QxLampShape::OffColor);
    lamp(which)->setBlinking(false);
  }
}

void TMainForm::lampUpdate(const QxSNMPError& result)
{
  if (result.Code != 0) {
    qCDebug(lcShell).noquote() << "lamp poll failed:" << result.Message;
    lampsOffLine(result.Message);
    return;
  }
  const int led = qap::ledValue(lampBinding_->Request.Vars.Item(0).Value);
  qCDebug(lcShell) << "lamp update: stLED" << Qt::hex << Qt::showbase << led << (answered_ ? "" : "(first answer)");
  statusPanel_->setText(QLatin1String(qap::ReadyText));
  bool slowBlink = false;
  for (const qap::Lamp which : qap::AllLamps) {
    const qap::LampState state = qap::lampState(led, which);
    // A lamp that starts blinking starts from its "on" bit; one that goes on
    // blinking keeps its rhythm (and the poll repaints nothing).
    if (!(state.blink && lamp(which)->blinking()))
      lamp(which)->setColor(state.on ? QxLampShape::OnColor : QxLampShape::OffColor);
    lamp(which)->setBlinking(state.blink);
    if (state.blink && which != qap::Lamp::Lan)
      slowBlink = true;
  }
  // The blink timers only flip lamps that blink; they are left stopped while
  // nothing blinks, so an idle module does not wake ten times a second.
  if (slowBlink && !Timer2.isActive())
    Timer2.start();
  else if (!slowBlink)
    Timer2.stop();
  const bool fastBlink = lamp(qap::Lamp::Lan)->blinking();
  if (fastBlink && !Timer3.isActive())
    Timer3.start();
  else if (!fastBlink)
    Timer3.stop();

  if (!answered_) {
    answered_ = true;
    if (!qEnvironmentVariableIsEmpty("QAP5100_SCREENSHOT"))
      QTimer::singleShot(300, this, &TMainForm::takeScreenshot);
  }
}

void TMainForm::Timer2Timer()
{
  for (const qap::Lamp which : {qap::Lamp::Power, qap::Lamp::Band11a, qap::Lamp::Band11g}) {
    if (lamp(which)->blinking())
      lamp(which)->toggle();
  }
}

void TMainForm::Timer3Timer()
{
  if (lamp(qap::Lamp::Lan)->blinking())
    lamp(qap::Lamp::Lan)->toggle();
}

void TMainForm::takeScreenshot()
{
  const QString path = qEnvironmentVariable("QAP5100_SCREENSHOT");
  if (grab().save(path, "PNG"))
    std::fprintf(stderr, "qap5100: saved a screenshot of the main window to %s\n", qPrintable(path));
  else
    std::fprintf(stderr, "qap5100: cannot save a screenshot to %s\n", qPrintable(path));
  std::fflush(stderr);
}

// ---- device address ----------------------------------------------------------

void TMainForm::Timer4Timer()
{
  if (!addressBinding_)
    return;
  try {
    addressBinding_->Refresh();  // a failed read changes nothing and shows nothing
  } catch (const QxException& error) {
    qCDebug(lcShell).noquote() << "address poll:" << error.message();
  }
}

QString TMainForm::deviceAddress() const
{
  return ui_->IPAddressEdit->text();
}

QString TMainForm::subnetMask() const
{
  return ui_->SubMaskEdit->text();
}

QString TMainForm::statusText() const
{
  return statusPanel_->text();
}

void TMainForm::setMainWindowEnabled(bool enabled)
{
  // The menu and the panel, not the window itself: the waiting dialog is the
  // window's child and must stay alive to its timer.
  ui_->MainMenu1->setEnabled(enabled);
  centralWidget()->setEnabled(enabled);
}

// ---- configuration commands ------------------------------------------------------

void TMainForm::cfSaveandActivate1Click()
{
  closeAfterSave_ = false;
  sendSave();
}

void TMainForm::sendSave()
{
  if (!saveBinding_)
    return;
  QxSNMPVarList& vars = saveBinding_->Request.Vars;
  vars.Item(qap::SaveActivateVar).Access = ACC_READWRITE;
  vars.Item(qap::DiscardChangesVar).Access = ACC_INVALID;
  ui_->CB_Active->setCurrentIndex(1);
  savePending_ = true;
  qCDebug(lcShell) << "Save and Activate";
  try {
    saveBinding_->Apply(true, true, QString(), nullptr);
  } catch (const QxException& error) {
    // Nothing was sent, so no completion will clear the flag; left set, it
    // would turn the next Discard Changes into a restart wait.
    savePending_ = false;
    closeAfterSave_ = false;
    statusPanel_->setText(error.message());
  }
}

void TMainForm::cfDiscardChanges1Click()
{
  if (!saveBinding_)
    return;
  const QxPrompter::Button answer = QxPrompter::Current().Message(
      this, QStringLiteral("Warning"), QLatin1String(DiscardQuestion), QxPrompter::Buttons::OkCancel,
      QxPrompter::Icon::Warning);
  if (answer != QxPrompter::Button::Ok)
    return;
  QxSNMPVarList& vars = saveBinding_->Request.Vars;
  vars.Item(qap::DiscardChangesVar).Access = ACC_READWRITE;
  vars.Item(qap::SaveActivateVar).Access = ACC_INVALID;
  ui_->CB_Discard->setCurrentIndex(1);
  qCDebug(lcShell) << "Discard Changes";
  try {
    saveBinding_->Apply(true, true, QString(), nullptr);
  } catch (const QxException& error) {
    statusPanel_->setText(error.message());
  }
}

void TMainForm::saveWriteDone(const QxSNMPError& result)
{
  if (result.Code != 0)
    qCWarning(lcShell).noquote() << "configuration command failed:" << result.Message;
  if (!savePending_)
    return;
  if (std::exchange(closeAfterSave_, false)) {
    savePending_ = false;
    if (result.Code == 0) {
      // Saved: the device restarts on its own; the module closes.
      QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
      return;
    }
    // Not known to be saved: the module stays, and says so.
    statusPanel_->setText(result.Message);
    QxPrompter::Current().Message(this, QLatin1String(CloseCaption),
                                  QStringLiteral("The changes could not be saved: %1").arg(result.Message),
                                  QxPrompter::Buttons::Ok, QxPrompter::Icon::Warning);
    return;
  }
  // Also after a failed write: the device may have restarted before it could answer.
  waiting_.reset();
  waiting_ = std::make_unique<TFM_Waiting>(this);
  waiting_->show();
  setMainWindowEnabled(false);
  savePending_ = false;
}

// ---- pages -------------------------------------------------------------------

void TMainForm::openPage(qap::PageFactory factory)
{
  try {
    const std::unique_ptr<QDialog> dialog = factory(this);
    dialog->exec();
  } catch (const QxException& error) {
    QxPrompter::Current().Message(this, ProgramFileName(), error.message(), QxPrompter::Buttons::Ok,
                                  QxPrompter::Icon::Critical);
  }
}

void TMainForm::closeEvent(QCloseEvent* event)
{
  // The module stays while the device restarts on its request; the waiting
  // dialog's own rule decides when that wait may be given up.
  if (waiting_ && waiting_->isVisible()) {
    waiting_->close();
    if (waiting_->isVisible()) {
      qCDebug(lcShell) << "close refused while the device restarts";
      event->ignore();
      return;
    }
  }
  if (closeAfterSave_) {
    // Save and Activate is on its way; the module closes once it is accepted.
    event->ignore();
    return;
  }
  const int unsaved = qap::PendingChanges::instance().count();
  if (unsaved > 0 && saveBinding_) {
    const QxPrompter::Button answer = QxPrompter::Current().Message(
        this, QLatin1String(CloseCaption), QString::fromLatin1(CloseQuestion).arg(qap::PendingChanges::countText(unsaved)),
        QxPrompter::Buttons::YesNoCancel, QxPrompter::Icon::Question);
    if (answer == QxPrompter::Button::Cancel) {
      event->ignore();
      return;
    }
    if (answer == QxPrompter::Button::Yes) {
      closeAfterSave_ = true;
      sendSave();
      event->ignore();
      return;
    }
    qCDebug(lcShell) << "closing with" << unsaved << "changes left unsaved on the device";
  }
  QMainWindow::closeEvent(event);
}

void TMainForm::showUnsaved()
{
  unsavedPanel_->setText(qap::PendingChanges::countText(qap::PendingChanges::instance().count()));
}

QString TMainForm::unsavedText() const
{
  return unsavedPanel_->text();
}

void TMainForm::cfPendingChanges1Click()
{
  if (!pendingWindow_) {
    pendingWindow_ = new TPendingChangesForm(qap::PendingChanges::instance(), this);
    pendingWindow_->setAttribute(Qt::WA_DeleteOnClose);
  }
  pendingWindow_->show();
  pendingWindow_->raise();
  pendingWindow_->activateWindow();
}

TPendingChangesForm* TMainForm::pendingChangesWindow() const
{
  return pendingWindow_;
}

void TMainForm::About1Click()
{
  TAboutForm about(this);
  about.exec();
}
