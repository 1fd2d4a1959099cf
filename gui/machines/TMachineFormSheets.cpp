// The machine window's calculator and sheets: the calculator's compressors and condenser, the
// registered editors it opens, and the unit and list sheets printed or written as PDF.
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

// --- the calculator ---

void TMachineForm::ShowCalculator() {
  CalculatorBox->show();
  PanelsBox->hide();
}

void TMachineForm::CalculatorDataUpdate() {
  ComboCondenser->blockSignals(true);
  ComboCondenser->clear();
  if (condensersLoaded_)
    for (int i = 0; i < condensers_.count && i < int(condensers_.name.size()); ++i)
      ComboCondenser->addItem(Q(condensers_.name[std::size_t(i)]));
  ComboCondenser->blockSignals(false);
  ShowCondenserInfo();
  FillCalcCompressors();
}

void TMachineForm::FillCalcCompressors() {
  calcList_ = CalculatorCompressors(state_.data, ComboCalcMaker->currentIndex() + 1, ComboCalcLevel->currentIndex() + 1,
                                    CurrentRef());
  for (QComboBox* c : {ComboCompressor1, ComboCompressor2}) {
    c->clear();
    for (const CompressorEntry& e : calcList_) c->addItem(Q(e.name));
    if (calcList_.empty()) c->addItem(QStringLiteral("Нет компрессоров"));
  }
}

void TMachineForm::ShowCondenserInfo() {
  const int i = ComboCondenser->currentIndex();
  if (i < 0 || !condensersLoaded_) {
    LabelCondenser->clear();
    return;
  }
  LabelCondenser->setText(QStringLiteral("Мощность %1 кВт, вентиляторов %2, ток вентилятора %3 А")
                              .arg(Shown(condensers_.capacity[std::size_t(i)]))
                              .arg(condensers_.Numfuns[std::size_t(i)])
                              .arg(Shown(condensers_.FunsCurrent[std::size_t(i)])));
}

void TMachineForm::ButtonCalcClick() {
  LabelOutOfRange->hide();
  const int i1 = ComboCompressor1->currentIndex();
  if (calcList_.empty() || i1 < 0 || i1 >= int(calcList_.size())) return;
  const MachineRef ref = CurrentRef();
  const MachineRefTable* table = RefTable(ref);
  if (!table) return;
  const int maker = ComboCalcMaker->currentIndex() + 1, level = ComboCalcLevel->currentIndex() + 1;
  CalculatorInput in;
  in.ref = ref;
  in.maker = maker;
  in.data = state_.data.at(maker, level);
  in.compressor = calcList_[std::size_t(i1)].record;
  in.count = SpinCount1->value();
  const int i2 = ComboCompressor2->currentIndex();
  if (CheckSecond->isChecked() && i2 >= 0 && i2 < int(calcList_.size())) {
    in.compressor2 = calcList_[std::size_t(i2)].record;
    in.count2 = SpinCount2->value();
  }
  in.tevap = Num(EditCalcTevap).value_or(0);
  in.superheat = Num(EditCalcSuperheat).value_or(10);
  in.subcool = Num(EditCalcSubcool).value_or(0);
  in.tair = Num(EditCalcTair).value_or(0);
  if (CheckTcondGiven->isChecked()) in.tcond = Num(EditCalcTcond).value_or(0);
  const int c = ComboCondenser->currentIndex();
  if (c >= 0 && condensersLoaded_) in.condenserCapacity = condensers_.capacity[std::size_t(c)];
  in.ncond = SpinCondensers->value();
  calcResult = RunCalculator(in, *table);
  EditCalcTcond->setText(Fixed2(calcResult->tcond));
  EditCalcCapacity->setText(Fixed2(calcResult->capacity));
  EditCalcPower->setText(Fixed2(calcResult->power));
  EditCalcHeat->setText(Fixed2(calcResult->heat));
  EditCalcCurrent->setText(Fixed2(calcResult->current));
  calcEnvelope = CompressorEnvelope(in.data, maker == kScroll, PolyBlock(ref), in.compressor);
  LabelOutOfRange->setVisible(!calcResult->inside);
  CalcPaintBox->update();
}

CalculatorChoice TMachineForm::CurrentCalculatorChoice() const {
  CalculatorChoice c;
  c.maker = ComboCalcMaker->currentIndex() + 1;
  c.level = ComboCalcLevel->currentIndex() + 1;
  const int i1 = ComboCompressor1->currentIndex(), i2 = ComboCompressor2->currentIndex();
  c.compressor1 = ComboCompressor1->currentText().toStdString();
  c.compressor2 = ComboCompressor2->currentText().toStdString();
  if (i1 >= 0 && i1 < int(calcList_.size())) c.record1 = calcList_[std::size_t(i1)].record;
  if (i2 >= 0 && i2 < int(calcList_.size())) c.record2 = calcList_[std::size_t(i2)].record;
  c.count1 = SpinCount1->value();
  c.count2 = SpinCount2->value();
  c.useSecond = CheckSecond->isChecked();
  c.tcondGiven = CheckTcondGiven->isChecked();
  const int cond = ComboCondenser->currentIndex();
  c.condenser = ComboCondenser->currentText().toStdString();
  if (cond >= 0 && condensersLoaded_) c.condenserPol = condensers_.pol[std::size_t(cond)];
  c.condenserNumber = cond + 1;
  c.ncond = SpinCondensers->value();
  return c;
}

void TMachineForm::OpenRegistered(const QString& name, QPointer<QWidget>& window) {
  if (!window) {
    window = CreateWindow(name, app_);
    // The list editor composes new rows from this window's calculator, while both are open.
    if (auto* editor = qobject_cast<TForm2*>(window.data())) {
      editor->SetCalculatorChoice([this] { return CurrentCalculatorChoice(); });
      connect(this, &QObject::destroyed, editor, [editor] { editor->SetCalculatorChoice(nullptr); });
    }
  }
  if (!window) return;
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  window->raise();
}

// --- printing ---

namespace {

// Lines of text down a page, a new page when the next would not fit.
struct PageWriter {
  QPainter& p;
  QPagedPaintDevice& device;
  int h, w, y;
  int Bottom() const { return p.viewport().height() - 20; }
  void NewPageIfNeeded(int need) {
    if (y + need > Bottom()) {
      device.newPage();
      y = h;
    }
  }
  void Line(const QString& text, int x = 0, bool bold = false) {
    NewPageIfNeeded(h);
    QFont f = p.font();
    f.setBold(bold);
    p.setFont(f);
    p.drawText(x, y + h, text);
    f.setBold(false);
    p.setFont(f);
    y += h + h / 4;
  }
  void Pair(const QString& label, const QString& value) {
    NewPageIfNeeded(h);
    p.drawText(5 * w, y + h, label);
    p.drawText(50 * w, y + h, value);
    y += h + h / 4;
  }
};

}  // namespace

bool TMachineForm::Printeasy(QPagedPaintDevice& device) {
  const auto vp = visiblePage();
  if (!vp) return false;
  const MachineKindPage& pg = page(*vp);
  const int row = pg.StringGridList->currentRow();
  if (row < 0 || row >= pg.StringGridList->rowCount()) return false;
  QPainter p(&device);
  if (!p.isActive()) return false;
  QFont font = pg.StringGridList->font();
  font.setPointSize(10);
  p.setFont(font);
  PageWriter out{p, device, p.fontMetrics().height(), p.fontMetrics().horizontalAdvance(QLatin1Char('A')), 0};
  out.Line(QStringLiteral("ООО \"Кельвора\""), 0, true);
  out.Line(QStringLiteral("Холодильные машины и агрегаты"));
  out.Line(QStringLiteral("Выбранная установка"), 30 * out.w, true);
  out.Line(QStringLiteral("ДАТА И ВРЕМЯ РАСЧЕТА: ") + QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
  out.Line(QString());
  const QString deg = QStringLiteral(" °C");
  out.Line(QStringLiteral("ИСХОДНЫЕ ДАННЫЕ"), 0, true);
  out.Pair(QStringLiteral("Используемый хладагент"), ComboBoxRef->currentText());
  out.Pair(QStringLiteral("Температура кипения"), EditTevap->text() + deg);
  out.Pair(QStringLiteral("Температура конденсации"), EditTcond->text() + deg);
  out.Pair(QStringLiteral("Температура окружающей среды"), EditTair->text() + deg);
  out.Pair(QStringLiteral("Перегрев"), EditSuperheat->text() + deg);
  out.Pair(QStringLiteral("Переохлаждение"), EditSubcool->text() + deg);
  if (*vp == MachinePage::Chillers) {
    out.Line(QStringLiteral("ДАННЫЕ ПО ХЛАДОНОСИТЕЛЮ"), 0, true);
    const LiquidApply* l = liquidShown_.get();
    out.Pair(QStringLiteral("Используемая жидкость"), l ? l->liquid : QStringLiteral("Вода"));
    out.Pair(QStringLiteral("Расход"), l ? l->flow : QStringLiteral("не указан"));
    out.Pair(QStringLiteral("Температура хладоносителя на входе"), l ? l->tin + deg : QString());
    out.Pair(QStringLiteral("Температура хладоносителя на выходе"), EditTLiquidOut->text() + deg);
  }
  out.Line(QStringLiteral("ВЫБРАННАЯ УСТАНОВКА"), 0, true);
  for (int c = 0; c < pg.StringGridList->columnCount(); ++c)
    out.Pair(pg.StringGridList->horizontalHeaderItem(c)->text(), Cell(pg.StringGridList, row, c));
  if (pg.details) {
    // The chart as on screen, half the page wide, its labels in the paint box's own font size;
    // its grid may reach above the paint box's top, so the whole drawing is placed by its extent.
    const ApplicationChart& chart = pg.details->chart;
    double top = 0, bottom = 300;
    for (const ChartLine& l : chart.gridLines)
      for (double y : {l.from.y, l.to.y, l.labelAt.y - 12}) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    const double scale = p.viewport().width() / 2.0 / 420.0;
    const int height = int((bottom - top + 20) * scale);
    out.NewPageIfNeeded(height);
    p.save();
    p.translate(5 * out.w, out.y - top * scale);
    p.scale(scale, scale);
    QFont chartFont = font;
    chartFont.setPixelSize(11);
    p.setFont(chartFont);
    PaintApplicationChart(p, chart);
    p.restore();
    out.y += height + out.h;
  }
  out.Line(QStringLiteral("ТЕХНИЧЕСКИЕ ХАРАКТЕРИСТИКИ"), 0, true);
  for (int r = 0; r < pg.StringGridTech->rowCount(); ++r)
    out.Pair(Cell(pg.StringGridTech, r, 0), Cell(pg.StringGridTech, r, 1));
  device.newPage();
  out.y = 0;
  out.Line(QStringLiteral("КОМПЛЕКТ ПОСТАВКИ"), 0, true);
  for (const QString& line : pg.MemoScope->toPlainText().split(QLatin1Char('\n'))) out.Line(line, 5 * out.w);
  return true;
}

bool TMachineForm::Printlist(QPagedPaintDevice& device) {
  const auto vp = visiblePage();
  if (!vp) return false;
  const QTableWidget* g = page(*vp).StringGridList;
  QPainter p(&device);
  if (!p.isActive()) return false;
  p.setFont(g->font());
  const int h = p.fontMetrics().height(), w = p.fontMetrics().horizontalAdvance(QLatin1Char('A'));
  const int columns[] = {5, 25, 35, 45, 55, 65};
  const int pageHeight = p.viewport().height();
  int y = 0;
  for (int r = -1; r < g->rowCount(); ++r) {
    if (y + 2 * h > pageHeight - 20) {
      device.newPage();
      y = 0;
    }
    for (int c = 0; c < 6 && c < g->columnCount(); ++c) {
      const QString text = r < 0 ? g->horizontalHeaderItem(c)->text() : Cell(g, r, c);
      p.drawText(columns[c] * w, y + h, text);
    }
    y += 2 * h;
  }
  return true;
}

bool TMachineForm::WriteUnitSheetPdf(const QString& path, QString* error) {
  return WritePdf(
      path, QStringLiteral("Выбранная установка"), [this](QPagedPaintDevice& d) { return Printeasy(d); }, error);
}

bool TMachineForm::WriteListPdf(const QString& path, QString* error) {
  return WritePdf(
      path, QStringLiteral("Список выбора"), [this](QPagedPaintDevice& d) { return Printlist(d); }, error);
}

void TMachineForm::PrintClick() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QStringLiteral("Выбранная установка"));
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() == QDialog::Accepted) Printeasy(printer);
}

void TMachineForm::PrintListClick() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QStringLiteral("Список выбора"));
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() == QDialog::Accepted) Printlist(printer);
}

}  // namespace coolsel::gui
