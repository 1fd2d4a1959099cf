// The frame every selection window shares: the tabs, the result grid with its wrapping headings
// and "<" ">", the technical table and the drawing tab; number fields in the locale's format and
// the checks of required numbers; the dialogs tests replace. The tabs' contents are built by
// SelectionConditions.cpp and SelectionConfig.cpp, the run by SelectionRun.cpp.
#include "gui/modules/SelectionWindowBase.h"

#include <QAction>
#include <QButtonGroup>
#include <QMenu>
#include <QMenuBar>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QStyleOptionHeader>
#include <QTableWidget>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "engines/FanCatalogue.h"
#include "gui/shell/AppState.h"
#include "gui/shell/Dialogs.h"
#include "properties/LiquidCatalogue.h"

namespace coolsel::gui {

// --- SelectionWindowBase ---

SelectionWindowBase::SelectionWindowBase(AppContext& app, QWidget* parent) : QMainWindow(parent), app_(app) {
  PageControl = new QTabWidget(this);
  setCentralWidget(PageControl);

  StringGridList = new QTableWidget(0, 0, this);
  gridHeader_ = new WrapHeaderView(StringGridList);
  StringGridList->setHorizontalHeader(gridHeader_);
  StringGridList->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGridList->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGridList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGridList->verticalHeader()->hide();
  StringGridList->verticalHeader()->setDefaultSectionSize(StringGridList->fontMetrics().height() + 8);
  StringGridList->setWordWrap(false);
  StringGridList->installEventFilter(this);
  connect(StringGridList, &QTableWidget::cellClicked, this, [this](int row, int) { ShowResult(row); });
  ButtonPrev = new QPushButton(QStringLiteral("<"), this);
  ButtonNext = new QPushButton(QStringLiteral(">"), this);
  for (QPushButton* b : {ButtonPrev, ButtonNext}) b->setFixedWidth(32);
  connect(ButtonPrev, &QPushButton::clicked, this, [this] { MoveResult(-1); });
  connect(ButtonNext, &QPushButton::clicked, this, [this] { MoveResult(1); });
  Label67 = new QLabel(this);
  QFont bold = Label67->font();
  bold.setBold(true);
  Label67->setFont(bold);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ButtonStop = new QPushButton(QStringLiteral("Стоп"), this);
  ButtonStop->setEnabled(false);
  connect(ButtonStop, &QPushButton::clicked, this, [this] { ButtonStopClick(); });

  TabTech = new QWidget(this);
  StringGridTechChar = new QTableWidget(0, 2, TabTech);
  StringGridTechChar->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGridTechChar->verticalHeader()->hide();
  StringGridTechChar->verticalHeader()->setDefaultSectionSize(StringGridTechChar->fontMetrics().height() + 6);
  StringGridTechChar->horizontalHeader()->setStretchLastSection(true);
  StringGridTechChar->setHorizontalHeaderLabels({QStringLiteral("Параметр"), QStringLiteral("Значение")});
  StringGridTechChar->setColumnWidth(0, 380);
  (new QVBoxLayout(TabTech))->addWidget(StringGridTechChar);

  TabDrawing = new QWidget(this);
  drawing_ = new QPdfDocument(this);
  WebBrowser1 = new QPdfView(TabDrawing);
  WebBrowser1->setDocument(drawing_);
  WebBrowser1->setPageMode(QPdfView::PageMode::MultiPage);
  WebBrowser1->setZoomMode(QPdfView::ZoomMode::FitInView);
  drawingMissing_ = new QLabel(TabDrawing);
  drawingMissing_->hide();
  auto* dl = new QVBoxLayout(TabDrawing);
  dl->addWidget(drawingMissing_);
  dl->addWidget(WebBrowser1, 1);

  askOpenFile = [this](const QString& dir, const QString& filter) {
    return AskOpenFileName(this, dir, filter);
  };
  askSaveFile = [this](const QString& dir, const QString& filter, const QString& suffix) {
    return AskSaveFileName(this, dir, filter, suffix);
  };
  askText = [this](const QString& caption, const QString& prompt, QString& text) {
    bool ok = false;
    const QString answer = QInputDialog::getText(this, caption, prompt, QLineEdit::Normal, text, &ok);
    if (ok) text = answer;
    return ok;
  };
}


void SelectionWindowBase::ShowRatedResult(TTechar table, StandardFamily family, const StandardRating& standard,
                                          const QString& folder, const std::string& link, const QString& fallback) {
  AppendStandardTechLines(table, family, standard, DecimalSep());
  FillTechTable(table, table.len());
  ShowDrawing(link.empty() ? QString() : app_.path(folder + Q(link)), fallback);
}

void SelectionWindowBase::BuildFamily(const QString& name, QWidget*& select, const QString& selectTitle,
                                      QWidget*& config, const QString& configTitle) {
  setObjectName(name);
  select = new QWidget(this);
  BuildSelectionPage();
  config = new QWidget(this);
  BuildConfigPage();
  PlacePages(select, selectTitle, config, configTitle);
  BuildFamilyMenus();
}

void SelectionWindowBase::PlacePages(QWidget* select, const QString& selectTitle, QWidget* config,
                                     const QString& configTitle, QWidget* extra, const QString& extraTitle) {
  PageControl->addTab(select, selectTitle);
  PageControl->addTab(config, configTitle);
  PageControl->addTab(TabTech, QStringLiteral("Технические характеристики"));
  PageControl->addTab(TabDrawing, QStringLiteral("Чертеж"));
  if (extra) PageControl->addTab(extra, extraTitle);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ColorForm);
  setPalette(pal);
  setAutoFillBackground(true);
  for (int i = 0; i < PageControl->count(); ++i) PageControl->widget(i)->setAutoFillBackground(true);
}

void SelectionWindowBase::BuildFileMenu(const QString& file, const QString& close, const QString& open,
                                        const QString& save) {
  NFile = menuBar()->addMenu(file);
  FailClose = NFile->addAction(close, this, &QWidget::close);
  NFileOpen = NFile->addAction(open, this, [this] { NFileOpenClick(); });
  NFileSaveAs = NFile->addAction(save, this, [this] { NFileSaveAsClick(); });
  RunLockedActions.push_back(NFileOpen);
}

void SelectionWindowBase::BuildEditMenu(const QString& title, std::optional<QString> liquids,
                                        std::optional<QString> fans) {
  NEdit = menuBar()->addMenu(title);
  NEdit->setToolTipsVisible(true);
  if (liquids)
    EditLiqProperty = NEdit->addAction(*liquids, this, [this] { OpenWindow(QStringLiteral("liquids"), liquids_); });
  if (fans) EditFuns = NEdit->addAction(*fans, this, [this] { OpenWindow(QStringLiteral("fans"), fans_); });
}

void SelectionWindowBase::FillFamilyCaptions(const TLanguageTable& t, const std::string& title, QAction* listEntry,
                                             const std::string& listCaption, const std::array<QLabel*, 4>& ambient) {
  setWindowTitle(Q(title));
  FillMenuCaptions(t);
  listEntry->setText(Q(listCaption));
  const std::string* texts[] = {&t.AmbientConditions, &t.TAir_C, &t.Altitude_km, &t.Humidity_pct};
  for (std::size_t i = 0; i < ambient.size(); ++i) ambient[i]->setText(Q(*texts[i]));
  choose_->setText(Q(t.Select));
}

void SelectionWindowBase::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!event->spontaneous()) Showing();  // coming back from minimised is not a showing
}

void SelectionWindowBase::FinishBuilding(const QString& startList, QSize size) {
  if (listFiles_.open) listFiles_.open(app_.path(startList));
  CheckAllLists();
  ShowInputState();
  resize(size);
  building_ = false;
}

void SelectionWindowBase::FillMenuCaptions(const TLanguageTable& t) {
  NFile->setTitle(Q(t.File));
  FailClose->setText(Q(t.Close));
  NFileOpen->setText(Q(t.OpenList));
  NFileSaveAs->setText(Q(t.SaveList));
  NEdit->setTitle(Q(t.Edit));
  if (EditLiqProperty) EditLiqProperty->setText(Q(t.LiquidProperties));
  if (EditFuns) EditFuns->setText(Q(t.Fans));
  NPrintItem->setText(Q(t.Print));
}

void SelectionWindowBase::BuildLanguageMenu() {
  NLanguage = menuBar()->addMenu(QStringLiteral("Язык (Language)"));
  NRussian = NLanguage->addAction(QStringLiteral("Русский"), this, [this] { SetLanguage(0); });
  NEnglish = NLanguage->addAction(QStringLiteral("English"), this, [this] { SetLanguage(1); });
}

void SelectionWindowBase::SetLanguage(int lang) {
  Lang().SetLanguage(lang);
  FillCaptions();
}

void SelectionWindowBase::NFileOpenClick() {
  const QString file = askOpenFile(app_.path(listFiles_.folder), listFiles_.openFilter);
  if (!file.isEmpty() && listFiles_.open) listFiles_.open(file);
}

void SelectionWindowBase::NFileSaveAsClick() {
  QString file = askSaveFile(app_.path(listFiles_.folder), listFiles_.saveFilter, listFiles_.suffix);
  if (file.isEmpty() || !listFiles_.save) return;
  if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".") + listFiles_.suffix;
  std::string error;
  if (!listFiles_.save(file.toStdString(), error)) ShowMessage(this, Q(error), MsgKind::Error);
}

QAction* SelectionWindowBase::EditorEntry(QMenu* menu, const QString& caption, const QString& name,
                                          QPointer<QWidget>& window, const QString& missing) {
  QAction* a = menu->addAction(caption, this, [this, name, &window] { OpenWindow(name, window); });
  if (!WindowNames().contains(name)) {
    a->setEnabled(false);
    a->setToolTip(missing);
  } else {
    RunLockedActions.push_back(a);
  }
  return a;
}

void SelectionWindowBase::OpenWindow(const QString& name, QPointer<QWidget>& window) {
  if (!window) {
    window = CreateWindow(name, app_);
    if (!window) return;
    window->setAttribute(Qt::WA_DeleteOnClose);
  }
  window->show();
  window->raise();
  window->activateWindow();
}

char SelectionWindowBase::DecimalSep() {
  const QString p = QLocale().decimalPoint();
  return p.size() == 1 && p[0].unicode() < 0x80 ? char(p[0].unicode()) : '.';
}

std::optional<double> SelectionWindowBase::NumOpt(const QString& text) {
  double v = 0;
  if (!ParseNumber(text.toStdString(), DecimalSep(), v)) return std::nullopt;
  return v;
}

QString SelectionWindowBase::Fixed(double v, int digits, int precision) {
  return Q(FormatFixed(v, precision, digits, DecimalSep()));
}

QString SelectionWindowBase::General(double v) { return Q(FormatGeneral(v, DecimalSep())); }

QString SelectionWindowBase::Dec(const char* text) {
  QString s = QString::fromLatin1(text);
  s.replace(QLatin1Char('.'), QLatin1Char(DecimalSep()));
  return s;
}

bool SelectionWindowBase::RequiredNumber(QLineEdit* field, double& out) {
  if (const auto v = NumOpt(field->text())) {
    out = *v;
    return true;
  }
  ShowMessage(this, QStringLiteral("\"%1\" — недопустимое число").arg(field->text()), MsgKind::Error);
  return false;
}

bool SelectionWindowBase::RequiredInteger(QLineEdit* field, int& out) {
  bool ok = false;
  const int v = field->text().trimmed().toInt(&ok);
  if (ok) {
    out = v;
    return true;
  }
  ShowMessage(this, QStringLiteral("\"%1\" — недопустимое целое число").arg(field->text()), MsgKind::Error);
  return false;
}

QLineEdit* SelectionWindowBase::NumberEdit(const QString& text) {
  auto* e = new QLineEdit(text, this);
  connect(e, &QLineEdit::editingFinished, e, [e] {
    std::string t = e->text().toStdString();
    FixDecimalSeparator(t, DecimalSep());
    if (Q(t) != e->text()) e->setText(Q(t));
  });
  return e;
}

QLineEdit* SelectionWindowBase::ConditionEdit(const QString& text, bool runsChangeOnLeave) {
  QLineEdit* e = NumberEdit(text);
  connect(e, &QLineEdit::textChanged, this, [this] { ChangeInputs(); });
  if (runsChangeOnLeave) connect(e, &QLineEdit::editingFinished, this, [this] { ChangeInputs(); });
  return e;
}

QLineEdit* SelectionWindowBase::IntegerEdit(const QString& text, QWidget** box, int minimum, int maximum,
                                            std::function<void()> stepped) {
  auto* e = new QLineEdit(text, this);
  connect(e, &QLineEdit::editingFinished, e, [e] {
    const QString t = QString::number(static_cast<long long>(std::nearbyint(Num(e->text()))));
    if (t != e->text()) e->setText(t);
  });
  if (box) {
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(e);
    for (int step : {-1, 1}) {
      auto* b = new QToolButton(w);
      b->setArrowType(step < 0 ? Qt::DownArrow : Qt::UpArrow);
      b->setAutoRepeat(true);
      connect(b, &QToolButton::clicked, e, [e, step, minimum, maximum, stepped] {
        const long long v = std::clamp<long long>(static_cast<long long>(std::nearbyint(Num(e->text()))) + step,
                                                  minimum, maximum);
        e->setText(QString::number(v));
        if (stepped) stepped();
      });
      h->addWidget(b);
    }
    *box = w;
  }
  return e;
}

void SelectionWindowBase::SelectResultRow(int row) {
  if (row < 0 || row >= StringGridList->rowCount()) return;
  StringGridList->selectRow(row);
  StringGridList->setCurrentCell(row, 0);
  ShowResult(row);
}

void SelectionWindowBase::MoveResult(int delta) {
  const int n = StringGridList->rowCount();
  if (n == 0) return;
  const int row = std::clamp(StringGridList->currentRow() + delta, 0, n - 1);
  SelectResultRow(row);
}

void SelectionWindowBase::FillTechTable(const TTechar& table, int rows) {
  StringGridTechChar->clearContents();
  StringGridTechChar->setRowCount(rows);
  for (int r = 0; r < rows && r < table.len(); ++r) {
    const TecharString line = table.getString(r);
    StringGridTechChar->setItem(r, 0, new QTableWidgetItem(Q(line.parameter)));
    StringGridTechChar->setItem(r, 1, new QTableWidgetItem(Q(line.value)));
  }
}

void SelectionWindowBase::ShowDrawing(const QString& path, const QString& fallback) {
  drawingPath_ = path.isEmpty() ? fallback : path;
  drawing_->close();
  const bool loaded = QFileInfo::exists(drawingPath_) && drawing_->load(drawingPath_) == QPdfDocument::Error::None;
  drawingMissing_->setVisible(!loaded);
  drawingMissing_->setText(QStringLiteral("Чертеж не найден: %1").arg(QDir::toNativeSeparators(drawingPath_)));
}

TTechar SelectionWindowBase::ShownTechTable() const {
  TTechar table;
  auto text = [this](int r, int c) {
    const QTableWidgetItem* item = StringGridTechChar->item(r, c);
    return item ? item->text().toStdString() : std::string();
  };
  for (int r = 0; r < StringGridTechChar->rowCount(); ++r) table.add(text(r, 0), text(r, 1));
  return table;
}

void SelectionWindowBase::KeepResultColumnProportions() {
  st1ColWidths.assign(std::size_t(StringGridList->columnCount()), 0);
  for (int c = 0; c < StringGridList->columnCount(); ++c) st1ColWidths[std::size_t(c)] = StringGridList->columnWidth(c);
}

void SelectionWindowBase::SetResultHeadings(const QStringList& headings, int firstWidth) {
  headings_ = headings;
  StringGridList->setColumnCount(int(headings.size()));
  StringGridList->setHorizontalHeaderLabels(headings);
  for (int c = 0; c < int(headings.size()); ++c)
    StringGridList->setColumnWidth(c, std::max(c == 0 ? firstWidth : 60, gridHeader_->WidthForLines(headings[c], 2)));
  KeepResultColumnProportions();
}

bool SelectionWindowBase::eventFilter(QObject* watched, QEvent* event) {
  if (watched == StringGridList && event->type() == QEvent::Resize && !st1ColWidths.empty()) {
    const intmass w = SetColWidthsProportional(st1ColWidths, StringGridList->columnCount(),
                                               StringGridList->viewport()->width());
    // A narrow grid keeps every piece of a heading whole (and scrolls) rather than cut it; the
    // pixels the rounding adds come off the first column, so the last one is not cut either.
    std::vector<int> width(w.begin(), w.end());
    int excess = -StringGridList->viewport()->width();
    for (int c = 0; c < int(width.size()); ++c) {
      const int least = c < int(headings_.size()) ? gridHeader_->MinimumWidth(headings_[c]) : 0;
      width[std::size_t(c)] = std::max(width[std::size_t(c)], least);
      excess += width[std::size_t(c)];
    }
    if (excess > 0 && !width.empty() && !headings_.isEmpty())
      width[0] = std::max(gridHeader_->MinimumWidth(headings_[0]), width[0] - excess);
    for (int c = 0; c < int(width.size()); ++c) StringGridList->setColumnWidth(c, width[std::size_t(c)]);
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace coolsel::gui
