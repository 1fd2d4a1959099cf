// The machine window at work: the page shown and what it reads, the selection run on a page
// change or a field left, the grid and the details of the chosen machine, the options and the
// liquid applied, and the basket a double click fills.
#include "gui/machines/TMachineForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/shell/AppState.h"
#include "gui/shell/Dialogs.h"
#include "gui/modules/SelectionWindowBase.h"
#include "gui/machines/TForm2.h"
#include "gui/machines/TForm6.h"
#include "gui/machines/TFormDescription.h"
#include "gui/shell/TFormInfo.h"
#include "gui/machines/TForm7.h"
#include "gui/machines/TForm8.h"
#include "numerics/BinaryIO.h"
#include "numerics/UnitUtil.h"
#include "gui/machines/TMachineFormParts.h"

namespace coolsel::gui {

using namespace machineform;

std::optional<MachinePage> TMachineForm::visiblePage() const {
  const int i = PageControl->currentIndex();
  if (i < 1 || i > 4) return std::nullopt;
  return MachinePage(i - 1);
}

void TMachineForm::ShowPage(MachinePage p) {
  if (PageControl->currentIndex() == TabOf(p)) RunSelection(p);
  else
    PageControl->setCurrentIndex(TabOf(p));  // the page change selects
}

MachineRef TMachineForm::CurrentRef() const {
  const int i = std::clamp(ComboBoxRef->currentIndex(), 0, int(std::size(kRefs)) - 1);
  return kRefs[i].second;
}

std::vector<int> TMachineForm::EnabledLevels() const {
  return kLevelSets[std::clamp(ComboBoxLevel->currentIndex(), 0, 5)];
}

MachineSelectionInput TMachineForm::ReadInput(MachinePage p) const {
  MachineSelectionInput in;
  in.page = p;
  in.chillerType = std::max(0, ComboBoxChillerType->currentIndex());
  in.duty = Num(EditDuty).value_or(0);
  in.tair = Num(EditTair).value_or(0);
  in.tcond = Num(EditTcond).value_or(0);
  in.tevap = Num(EditTevap).value_or(0);
  in.useEvaporating = CheckUseEvaporating->isChecked();
  in.tLiquidOut = Num(EditTLiquidOut).value_or(0);
  in.superheat = Num(EditSuperheat).value_or(10);
  in.subcool = Num(EditSubcool).value_or(0);
  in.makers.clear();
  for (int m = 1; m <= 4; ++m)
    if (CheckMaker[std::size_t(m - 1)]->isChecked()) in.makers.push_back(m);
  in.levels = EnabledLevels();
  in.ref = CurrentRef();
  in.exchanger = kExchangers[std::clamp(exchanger_, 0, 3)];
  in.racks.clear();
  for (int i = 0; i < 4; ++i)
    if (CheckListRacks->checked(i)) in.racks.insert(i + 2);
  in.minPrice = CheckMinPrice->isChecked();
  in.decimalSeparator = Sep();
  return in;
}

void TMachineForm::ShowLoadError(const std::string& error) { ShowMessage(this, Q(error), MsgKind::Error); }

void TMachineForm::ReloadCompressorData() {
  std::string err;
  if (!state_.ReloadCompressorData(machineFolder_.toStdString(), CurrentRef(), err)) ShowLoadError(err);
}

const MachineRefTable* TMachineForm::RefTable(MachineRef r) {
  const bool same = calcTable_ && (calcTableRef_ == r || RefTableFileName(calcTableRef_) == RefTableFileName(r));
  if (!same) {
    calcTable_.reset();
    auto t = std::make_unique<Table500>();
    std::string err;
    const ReadStatus st = ReadTableFile((machineFolder_ + Q(RefTableFileName(r))).toStdString(), *t, err);
    if (st == ReadStatus::Failed) ShowLoadError(err);
    if (st != ReadStatus::Ok) return nullptr;
    calcTable_ = std::make_shared<const MachineRefTable>(*t);
    calcTableRef_ = r;
  }
  return calcTable_.get();
}

void TMachineForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_) return;
  shown_ = true;
  ++updating_;
  std::string err;
  const std::string condPath = (machineFolder_ + QStringLiteral("condensators.dat")).toStdString();
  const ReadStatus st = ReadCondenserFile(condPath, condensers_, err);
  condensersLoaded_ = st == ReadStatus::Ok;
  if (st == ReadStatus::Failed) ShowLoadError(err);
  for (int i = 0; i < 4; ++i) CheckMaker[std::size_t(i)]->setChecked(i == 0);
  LabelBitzer->hide();
  CheckListRacks->checkAll();
  if (visiblePage() == MachinePage::Chillers) {
    ComboBoxRef->setCurrentIndex(2);
    ComboBoxLevel->setCurrentIndex(kHigh);
  } else {
    ComboBoxLevel->setCurrentIndex(kLow);
    ComboBoxRef->setCurrentIndex(0);
  }
  --updating_;
  ReloadCompressorData();
  CalculatorDataUpdate();
  if (auto p = visiblePage()) RunSelection(*p);
}

void TMachineForm::closeEvent(QCloseEvent* event) {
  QMainWindow::closeEvent(event);
  emit closed();
}

void TMachineForm::SetEditableFields(MachinePage p) {
  const bool computes = PageComputesCondensing(p, ComboBoxChillerType->currentIndex());
  EditTair->setReadOnly(!computes);
  EditTcond->setReadOnly(computes);
  EditTevap->setReadOnly(p == MachinePage::Chillers && !CheckUseEvaporating->isChecked());
  RackBox->setVisible(p == MachinePage::Racks);
  ChillerBox->setVisible(p == MachinePage::Chillers);
}

void TMachineForm::PageChanged(int index) {
  if (index < 1) return;
  const MachinePage p = MachinePage(index - 1);
  ++updating_;
  if (p == MachinePage::Chillers) {
    for (QCheckBox* c : CheckMaker) c->setChecked(true);
    ComboBoxRef->setCurrentIndex(2);
    ComboBoxLevel->setCurrentIndex(kHigh);
  }
  SetEditableFields(p);
  if (!PageComputesCondensing(p, ComboBoxChillerType->currentIndex())) EditTcond->setText(QStringLiteral("45"));
  if (const char* t = kLevelTevap[std::clamp(ComboBoxLevel->currentIndex(), 0, 5)]) EditTevap->setText(QString::fromLatin1(t));
  --updating_;
  LabelBitzer->setVisible(CheckMaker[kBitzer - 1]->isChecked());
  if (!shown_) return;
  ReloadCompressorData();
  FillCalcCompressors();
  RunSelection(p);
}

void TMachineForm::LevelChanged() {
  if (updating_) return;
  if (const char* t = kLevelTevap[std::clamp(ComboBoxLevel->currentIndex(), 0, 5)]) EditTevap->setText(QString::fromLatin1(t));
  RerunVisible();
}

void TMachineForm::ChillerTypeChanged() {
  if (updating_) return;
  const int t = ComboBoxChillerType->currentIndex();
  ++updating_;
  if (t < 5) {
    ComboBoxLevel->setCurrentIndex(kHigh);
    EditTevap->setText(QStringLiteral("10"));
  } else {
    ComboBoxLevel->setCurrentIndex(t == 5 ? kMedium : kLowMedium);
    EditTevap->setText(t == 5 ? QStringLiteral("-5") : QStringLiteral("-20"));
    EditTcond->setText(QStringLiteral("45"));
  }
  SetEditableFields(MachinePage::Chillers);
  --updating_;
  if (shown_) RunSelection(MachinePage::Chillers);
}

void TMachineForm::FieldLeft() { RerunVisible(); }

void TMachineForm::RerunVisible() {
  if (updating_ || !shown_) return;
  if (auto p = visiblePage()) RunSelection(*p);
}

void TMachineForm::chooseClick() {
  if (auto p = visiblePage()) RunSelection(*p);
}

void TMachineForm::RunSelection(MachinePage p) {
  MachineKindPage& pg = page(p);
  LabelProgress->setText(QStringLiteral("Идет расчет"));
  ProgressBar->setValue(0);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  MachineSelectionResult res;
  std::string err;
  const MachineSelectionInput in = ReadInput(p);
  const bool ok = Tableoperations(in, machineFolder_.toStdString(), state_, res, err,
                                  [this](int percent) { ProgressBar->setValue(percent); });
  LabelProgress->clear();
  if (!ok) {
    ShowLoadError(err);
    return;
  }
  pg.input = in;
  pg.result = std::move(res);
  ShowResult(p);
}

void TMachineForm::ShowResult(MachinePage p) {
  MachineKindPage& pg = page(p);
  const MachineSelectionResult& r = pg.result;
  QTableWidget* g = pg.StringGridList;
  ++updating_;
  QStringList h;
  for (const std::string& s : r.headings) h << Q(s);
  g->clearContents();
  g->setRowCount(int(r.rows.size()));
  g->setHorizontalHeaderLabels(h);
  auto opt = [](const std::optional<double>& v) { return v ? Shown(*v) : QString(); };
  for (int i = 0; i < int(r.rows.size()); ++i) {
    const MachineRow& row = r.rows[std::size_t(i)];
    SetCell(g, i, 0, Q(row.name));
    SetCell(g, i, 1, opt(row.capacity));
    SetCell(g, i, 2, opt(row.power));
    SetCell(g, i, 3, opt(row.heat));
    SetCell(g, i, 4, opt(row.current));
    SetCell(g, i, 5, Q(row.priceText));
  }
  pg.LabelTotal->setText(Q(r.totalText));
  pg.LabelEmpty->setText(Q(r.emptyMessage));
  pg.LabelEmpty->setVisible(!r.emptyMessage.empty());
  pg.Details->setVisible(r.anyFile);
  pg.LabelModel->setText(Q(r.modelLabel));
  const int current = r.proposed >= 0 ? r.proposed : (r.rows.empty() ? -1 : 0);
  if (current >= 0) g->setCurrentCell(current, 0);
  --updating_;
  ShowDetails(p);
}

void TMachineForm::RowClicked(MachinePage p, int row) {
  MachineKindPage& pg = page(p);
  if (row < 0 || row >= int(pg.result.rows.size())) return;
  ShowDetails(p);
}

void TMachineForm::ShowDetails(MachinePage p) {
  MachineKindPage& pg = page(p);
  const int row = pg.StringGridList->currentRow();
  if (row < 0 || row >= int(pg.result.rows.size())) {
    pg.details.reset();
    pg.StringGridOptions->setColumnCount(0);
    pg.StringGridTech->setRowCount(0);
    pg.MemoDescription->clear();
    pg.MemoScope->clear();
    pg.Picture->clear();
    pg.DrawingPicture->clear();
    pg.PaintBox->update();
    return;
  }
  pg.details = floodpola(pg.input, machineFolder_.toStdString(), state_, pg.result.rows[std::size_t(row)], td_.get());
  const UnitDetails& d = *pg.details;
  pg.LabelModel->setText(Q(d.modelLabel));
  ++updating_;
  if (d.chillerEvaporating) EditTevap->setText(Shown(*d.chillerEvaporating));
  if (d.condensing) EditTcond->setText(Shown(*d.condensing));
  --updating_;

  pg.picturePath = Q(d.picturePath);
  const QImage picture = LoadPicture(pg.picturePath);
  pg.Picture->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture.scaled(480, 360, Qt::KeepAspectRatio)));
  pg.drawingPath = Q(d.drawingPath);
  const QImage drawing = LoadPicture(pg.drawingPath);
  if (!drawing.isNull()) {
    pg.DrawingPicture->setPixmap(QPixmap::fromImage(drawing.scaled(640, 480, Qt::KeepAspectRatio)));
    pg.Drawing->setCurrentWidget(pg.DrawingPicture);
  } else {
    pg.DrawingText->setPlainText(ReadText(pg.drawingPath));
    pg.Drawing->setCurrentWidget(pg.DrawingText);
  }
  pg.MemoDescription->setPlainText(ReadText(Q(d.descriptionPath)));
  pg.MemoScope->setPlainText(ReadText(Q(d.scopePath)));

  pg.StringGridTech->setRowCount(int(d.techData.size()));
  for (int i = 0; i < int(d.techData.size()); ++i) {
    SetCell(pg.StringGridTech, i, 0, Q(d.techData[std::size_t(i)].name));
    SetCell(pg.StringGridTech, i, 1, Q(d.techData[std::size_t(i)].value));
  }
  pg.StringGridOptions->setColumnCount(int(d.options.size()));
  std::vector<std::pair<QString, bool>> marks;
  for (int c = 0; c < int(d.options.size()); ++c) {
    const OptionCell& o = d.options[std::size_t(c)];
    SetCell(pg.StringGridOptions, 0, c, Q(o.name));
    SetCell(pg.StringGridOptions, 1, c, Q(o.price));
    SetCell(pg.StringGridOptions, 2, c, Q(o.chosen));
    marks.emplace_back(Q(o.name), !o.chosen.empty());
  }
  options_->Fill(marks);
  pg.PaintBox->update();
}

void TMachineForm::MoveRow(int delta) {
  const auto p = visiblePage();
  if (!p) return;
  MachineKindPage& pg = page(*p);
  const int n = pg.StringGridList->rowCount();
  if (n == 0) return;
  const int row = std::clamp(pg.StringGridList->currentRow() + delta, 0, n - 1);
  pg.StringGridList->setCurrentCell(row, 0);
  pg.LabelModel->setText(Cell(pg.StringGridList, row, 0));
}

void TMachineForm::ListDoubleClick(MachinePage p, int row) {
  const MachineKindPage& pg = page(p);
  if (row < 0 || row >= pg.StringGridList->rowCount()) return;
  const QString type = p == MachinePage::Units ? QStringLiteral("Компрессорно-конденсаторный агрегат")
                                               : QStringLiteral("Компрессорно-ресиверный агрегат");
  emit basketAdd(type, Cell(pg.StringGridList, row, 0), Cell(pg.StringGridList, row, 5));
  emit basketOpen();
}

void TMachineForm::OptionsClick() {
  const auto p = visiblePage();
  if (!p || !page(*p).details) return;
  options_->show();
  options_->raise();
}

void TMachineForm::ApplyOptions(const std::vector<bool>& checked) {
  const auto p = visiblePage();
  if (!p) return;
  const MachineKindPage& pg = page(*p);
  const int row = pg.StringGridList->currentRow();
  if (row < 0 || row >= int(pg.result.rows.size())) return;
  ApplyOptionChoice(state_.units, pg.result.rows[std::size_t(row)].unit, checked);
  if (*p == MachinePage::Chillers) {
    ++updating_;
    ComboBoxRef->setCurrentIndex(2);
    --updating_;
  }
  RunSelection(*p);
}

void TMachineForm::ClearOptions() {
  ClearOptionChoice(state_.units);
  const auto p = visiblePage();
  if (!p) return;
  if (*p == MachinePage::Chillers) {
    ++updating_;
    ComboBoxRef->setCurrentIndex(2);
    --updating_;
  }
  RunSelection(*p);
}

void TMachineForm::ApplyLiquid(const LiquidApply& a) {
  ++updating_;
  EditDuty->setText(Fixed2(a.result.capacity));
  EditTLiquidOut->setText(a.tout);
  exchanger_ = a.exchanger;
  liquidShown_ = std::make_unique<LiquidApply>(a);
  LabelLiquid->setText(QStringLiteral("Жидкость: %1\nРасход: %2\nТемпература на входе: %3 °C\nТеплообменник: %4")
                           .arg(a.liquid, a.flow, a.tin, QString::fromUtf8(kExchangers[std::clamp(a.exchanger, 0, 3)])));
  --updating_;
  if (PageControl->currentIndex() != TabOf(MachinePage::Chillers)) PageControl->setCurrentIndex(TabOf(MachinePage::Chillers));
  else
    RunSelection(MachinePage::Chillers);
}

}  // namespace coolsel::gui
