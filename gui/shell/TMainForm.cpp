// The launcher: the main window with one panel per product family.
#include "gui/shell/TMainForm.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QMouseEvent>
#include <qdrawutil.h>
#include <cmath>

#include "gui/shell/AppState.h"
#include "gui/modules/TFormDC.h"
#include "gui/properties/TFormFans.h"
#include "gui/shell/UnsavedEdits.h"

namespace coolsel::gui {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Rounding of the layout: to the nearest integer, halves to even.
int R(double x) { return int(std::nearbyint(x)); }

struct FamilyInfo {
  const char* panel;                   // object name of the panel
  const char* window;                  // registry name of its window
  std::string TLanguageTable::*label;  // family label; none for the shell-and-tube panel
  const char* hint;                    // a fixed hint, or nullptr when the hint is the label
  int row, col;                        // place on the board
};

const std::array<FamilyInfo, 6> kFamilies{{
    {"PanelCallLiqCooler", "liqcooler", &TLanguageTable::LiquidCoolers, nullptr, 0, 0},
    {"PanelCallSTEvaporator", "stevaporator", nullptr, "Подбор кожухотрубных испарителей", 0, 1},
    {"PanelCallDirectCooler", "directcooler", &TLanguageTable::Evaporators, nullptr, 0, 2},
    {"PanelCallCondense", "condense", &TLanguageTable::Condensers,
     "Подбор воздушных конденсаторов производства ООО \"Кельвора\"", 1, 0},
    {"PanelCallMachines", "machine", &TLanguageTable::RefrigerationMachines, nullptr, 1, 1},
    {"PanelCallDryCooler", "drycooler", &TLanguageTable::Drycoolers, nullptr, 1, 2},
}};

const FamilyInfo& Info(LauncherFamily f) { return kFamilies[std::size_t(f)]; }

const QString kNotBuilt = QStringLiteral("Окно этого раздела еще не готово");

// Windows created hidden at start-up, in the program's order (names not registered are skipped).
const char* const kAutoWindows[] = {"agregate", "compressors", "refrigerants", "dclisteditor", "drycooler",
                                    "cnlisteditor", "stevaporator", "stevlisteditor", "currency",
                                    "charts", "fans", "liquids", "lclisteditor"};

// The "Редактировать" menu: caption and window.
const std::pair<const char*, const char*> kEditItems[] = {
    {"Список компрессоров", "compressors"},
    {"Хладагенты", "refrigerants"},
    {"Вентиляторы", "fans"},
    {"Свойства жидкостей", "liquids"},
    {"Валюты", "currency"},
    {"Графики", "charts"},
};

bool Registered(const QString& name) { return WindowNames().contains(name); }

void Present(QWidget* w) {
  w->show();
  w->raise();
  w->activateWindow();
}

// The picture inside a panel; clicks go through to the panel.
class LauncherPicture : public QWidget {
 public:
  LauncherPicture(LauncherFamily f, QWidget* parent) : QWidget(parent), family_(f) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  bool available = true;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    PaintLauncherFamily(p, rect(), family_, available);
  }

 private:
  LauncherFamily family_;
};

// The board: the background picture under the panels.
class LauncherBoard : public QWidget {
 public:
  explicit LauncherBoard(QWidget* parent) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QVector<QRectF> shadows;
    for (QObject* c : children())
      if (auto* panel = dynamic_cast<LauncherPanel*>(c)) shadows << QRectF(panel->geometry());
    PaintLauncherBackground(p, rect(), shadows);
  }
};

}  // namespace

// ---- Panel ----

LauncherPanel::LauncherPanel(LauncherFamily family, QWidget* parent)
    : QWidget(parent), family_(family), picture_(new LauncherPicture(family, this)) {
  setObjectName(QString::fromLatin1(Info(family).panel));
  picture_->setObjectName(objectName() + QStringLiteral("Image"));
  setCursor(Qt::PointingHandCursor);
}

void LauncherPanel::setAvailable(bool on) {
  setEnabled(on);
  setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
  static_cast<LauncherPicture*>(picture_)->available = on;
  update();
}

void LauncherPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), hover_ && isEnabled() ? ColorPanelOn : ColorPanelOff);
  // A single border around a raised bevel of kBevel pixels.
  p.setPen(QColor(84, 96, 112));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  QPalette pal = palette();
  pal.setColor(QPalette::Light, QColor(255, 255, 255));
  pal.setColor(QPalette::Dark, QColor(128, 144, 164));
  qDrawShadePanel(&p, rect().adjusted(1, 1, -1, -1), pal, false, TMainForm::kBevel);
}

void LauncherPanel::mousePressEvent(QMouseEvent* e) {
  pressed_ = e->button() == Qt::LeftButton;
}

void LauncherPanel::mouseReleaseEvent(QMouseEvent* e) {
  const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
  pressed_ = false;
  if (click && onClick) onClick();
}

void LauncherPanel::enterEvent(QEnterEvent*) {
  hover_ = true;
  update();
}

void LauncherPanel::leaveEvent(QEvent*) {
  hover_ = false;
  update();
}

// ---- Launcher ----

TMainForm::TMainForm(AppContext& app, QWidget* parent) : QMainWindow(parent), app_(app) {
  setWindowTitle(QStringLiteral("Программа подбора "));

  NFile = menuBar()->addMenu(QString());
  NFile->setObjectName(QStringLiteral("NFile"));
  NEdit = menuBar()->addMenu(QString());
  NEdit->setObjectName(QStringLiteral("NEdit"));
  NEdit->setToolTipsVisible(true);
  for (auto [caption, name] : kEditItems) {
    const QString window = QString::fromLatin1(name);
    QAction* a = NEdit->addAction(QString::fromUtf8(caption), this, [this, window] { ShowEditor(window); });
    editActions_[window] = a;
  }
  NLanguage = menuBar()->addMenu(QStringLiteral("Язык (Language)"));
  NLanguage->setObjectName(QStringLiteral("NLanguage"));
  auto* languages = new QActionGroup(this);
  NRussian = NLanguage->addAction(QStringLiteral("Русский"), this, [this] { SetLanguage(0); });
  NEnglish = NLanguage->addAction(QStringLiteral("English"), this, [this] { SetLanguage(1); });
  for (QAction* a : {NRussian, NEnglish}) {
    a->setCheckable(true);
    languages->addAction(a);
  }
  NRussian->setChecked(true);

  Board = new LauncherBoard(this);
  Board->setObjectName(QStringLiteral("Board"));
  Board->setFixedSize(kClientWidth, kClientHeight);
  Board->installEventFilter(this);
  setCentralWidget(Board);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  for (std::size_t k = 0; k < panels_.size(); ++k) {
    const auto family = LauncherFamily(k);
    panels_[k] = new LauncherPanel(family, Board);
    panels_[k]->onClick = [this, family] { PanelClick(family); };
    labels_[k] = new QLabel(Board);
    labels_[k]->setAlignment(Qt::AlignCenter);
    labels_[k]->hide();  // the family names stay in the hints
  }
  PanelCallLiqCooler = panel(LauncherFamily::LiqCooler);
  PanelCallSTEvaporator = panel(LauncherFamily::STEvaporator);
  PanelCallDirectCooler = panel(LauncherFamily::DirectCooler);
  PanelCallCondense = panel(LauncherFamily::Condense);
  PanelCallMachines = panel(LauncherFamily::Machines);
  PanelCallDryCooler = panel(LauncherFamily::DryCooler);

  ButtonCN = new QPushButton(QStringLiteral("CN"), Board);
  ButtonCN->setObjectName(QStringLiteral("ButtonCN"));
  ButtonCN->setGeometry(20, 524, 56, 22);
  connect(ButtonCN, &QPushButton::clicked, this, &TMainForm::ButtonCNClick);
  ButtonAgregate = new QPushButton(QStringLiteral("Агрегаты"), Board);
  ButtonAgregate->setObjectName(QStringLiteral("ButtonAgregate"));
  ButtonAgregate->setGeometry(84, 524, 90, 22);
  connect(ButtonAgregate, &QPushButton::clicked, this, &TMainForm::ButtonAgregateClick);

  // Creation: the hidden entries hidden, Russian, the captions. The shared colours are constants
  // of the program (gui/shell/AppState.h), in place before any window exists.
  ShowServiceEntries(false);
  Lang().SetLanguage(0);
  RefreshAvailability();
  FillCaptions();
  LayoutPanels();

  QPixmap icon(64, 64);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  PaintLauncherFamily(p, QRectF(0, 0, 64, 64), LauncherFamily::DryCooler, true);
  setWindowIcon(QIcon(icon));
}

TMainForm::~TMainForm() {
  for (QPointer<QWidget>& w : owned_) delete w.data();
}

QRect TMainForm::PanelRect(LauncherFamily family, QSize client) {
  const int b = kBevel;
  const int W = R((2 * b + 947) * 0.248), H = R((2 * b + 712) * 0.248);
  const int a = R((client.height() - 2 * H) / 3.0);
  const int rows[2] = {R(1.1 * a), R(2.6 * a + H)};
  const int cols[3] = {20, R((client.width() - 3 * W - 40) / 2.0) + W + 20, client.width() - W - 20};
  const FamilyInfo& f = Info(family);
  return QRect(cols[f.col], rows[f.row], W, H);
}

QString TMainForm::WindowName(LauncherFamily family) { return QString::fromLatin1(Info(family).window); }

void TMainForm::LayoutPanels() {
  const int b = kBevel;
  for (LauncherPanel* panel : panels_) {
    const QRect r = PanelRect(panel->family(), Board->size());
    panel->setGeometry(r);
    // The air-cooler picture is two pixels taller than the others.
    const int h = panel->family() == LauncherFamily::DirectCooler ? r.height() - 2 * b : r.height() - 2 * b - 2;
    panel->picture()->setGeometry(b + 1, b + 1, r.width() - 2 * b - 2, h);
    familyLabel(panel->family())->setGeometry(r.left(), r.bottom() + 2, r.width(), 16);
  }
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Board && event->type() == QEvent::Resize) LayoutPanels();
  return QMainWindow::eventFilter(watched, event);
}

void TMainForm::showEvent(QShowEvent* event) {
  RefreshAvailability();
  QMainWindow::showEvent(event);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // The program ends with the launcher: no editor's edits go unasked.
  if (!ConfirmCloseEditors()) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
  if (event->isAccepted()) emit closed();
}

void TMainForm::ShowServiceEntries(bool on) {
  NEdit->menuAction()->setVisible(on);
  ButtonCN->setVisible(on);
  ButtonAgregate->setVisible(on);
}

void TMainForm::RefreshAvailability() {
  for (LauncherPanel* panel : panels_) panel->setAvailable(Registered(WindowName(panel->family())));
  for (auto& [name, action] : editActions_) {
    action->setEnabled(Registered(name));
    action->setToolTip(action->isEnabled() ? QString() : kNotBuilt);
  }
  ButtonCN->setEnabled(Registered(QStringLiteral("cn")));
  ButtonAgregate->setEnabled(Registered(QStringLiteral("agregate")));
  for (QPushButton* b : {ButtonCN, ButtonAgregate}) b->setToolTip(b->isEnabled() ? QString() : kNotBuilt);
  FillCaptions();
}

void TMainForm::FillCaptions() {
  const TLanguageTable& L = Lang();
  NFile->setTitle(Q(L.File));
  NEdit->setTitle(Q(L.Edit));
  for (LauncherPanel* panel : panels_) {
    const FamilyInfo& f = Info(panel->family());
    if (f.label) familyLabel(panel->family())->setText(Q(L.*f.label));
    QString hint = f.hint ? QString::fromUtf8(f.hint) : Q(L.*f.label);
    if (!panel->isEnabled()) hint += QStringLiteral("\n") + kNotBuilt;
    panel->setToolTip(hint);
  }
}

void TMainForm::SetLanguage(int lang) {
  Lang().SetLanguage(lang);
  (lang == 1 ? NEnglish : NRussian)->setChecked(true);
  FillCaptions();
  if (QWidget* dc = familyWindow(LauncherFamily::DryCooler)) {
    if (auto* form = qobject_cast<TFormDC*>(dc)) form->FillCaptions();
    // Another window under the name (a stand-in) offers its captions to the meta-object system.
    else
      QMetaObject::invokeMethod(dc, "FillCaptions");
  }
  if (auto* fans = qobject_cast<TFormFans*>(editors_[QStringLiteral("fans")].data())) fans->FillCaptions();
}

QWidget* TMainForm::Track(QWidget* w) {
  if (w) owned_.emplace_back(w);
  return w;
}

void TMainForm::CreateAutoWindows() {
  for (const char* n : kAutoWindows) {
    const QString name = QString::fromLatin1(n);
    if (!Registered(name)) continue;
    QWidget* w = Track(CreateWindow(name, app_));
    if (!w) continue;
    if (name == WindowName(LauncherFamily::DryCooler)) familyRef_[std::size_t(LauncherFamily::DryCooler)] = w;
    else if (name == WindowName(LauncherFamily::STEvaporator))
      familyRef_[std::size_t(LauncherFamily::STEvaporator)] = w;
    else if (name == QLatin1String("agregate"))
      agregateNext_ = w;
    else
      editors_[name] = w;
  }
}

QWidget* TMainForm::PanelClick(LauncherFamily family) {
  QWidget* w = Track(CreateWindow(WindowName(family), app_));
  if (!w) return nullptr;
  w->setAttribute(Qt::WA_DeleteOnClose);
  familyRef_[std::size_t(family)] = w;
  Present(w);
  return w;
}

QWidget* TMainForm::familyWindow(LauncherFamily family) const { return familyRef_[std::size_t(family)].data(); }

void TMainForm::ButtonCNClick() {
  if (QWidget* w = Track(CreateWindow(QStringLiteral("cn"), app_))) {
    w->setAttribute(Qt::WA_DeleteOnClose);
    Present(w);
  }
}

void TMainForm::ButtonAgregateClick() {
  if (!agregateNext_) agregateNext_ = Track(CreateWindow(QStringLiteral("agregate"), app_));
  if (!agregateNext_) return;
  Present(agregateNext_);
  // The next click gets a fresh window.
  agregateNext_ = Track(CreateWindow(QStringLiteral("agregate"), app_));
}

QWidget* TMainForm::ShowEditor(const QString& name) {
  QPointer<QWidget>& w = editors_[name];
  if (!w) w = Track(CreateWindow(name, app_));
  if (w) Present(w);
  return w;
}

}  // namespace coolsel::gui
