// The charts window: a refrigerant's in-tube boiling coefficients plotted.
#include "gui/shell/TFormCharts.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QLocale>
#include <QPen>
#include <QPushButton>
#include <QShowEvent>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "gui/shell/Dialogs.h"
#include "numerics/UnitUtil.h"
#include "properties/RefFile.h"

namespace coolsel::gui {

namespace {

char DecimalSep() {
  const QString p = QLocale().decimalPoint();
  return p.size() == 1 && p[0].unicode() < 0x80 ? char(p[0].unicode()) : '.';
}

QString Num(double v) { return QString::fromStdString(FormatGeneral(v, DecimalSep())); }

double Parse(const QLineEdit* e, double fallback) {
  double v = 0;
  return ParseNumber(e->text().toStdString(), DecimalSep(), v) ? v : fallback;
}

QLineEdit* NumberEdit(QWidget* parent, const QString& text, bool readOnly = false) {
  auto* e = new QLineEdit(text, parent);
  e->setReadOnly(readOnly);
  // Leaving the field puts the locale's decimal separator in place of a foreign one.
  QObject::connect(e, &QLineEdit::editingFinished, e, [e] {
    std::string t = e->text().toStdString();
    FixDecimalSeparator(t, DecimalSep());
    if (QString::fromStdString(t) != e->text()) e->setText(QString::fromStdString(t));
  });
  return e;
}

// Colours as the window's palette numbers give them: 0x00BBGGRR.
QColor PaletteColor(unsigned v) { return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)); }

}  // namespace

TFormCharts::TFormCharts(AppContext& app, QWidget* parent) : QWidget(parent), app_(app) {
  setObjectName(QStringLiteral("FormCharts"));
  setWindowTitle(QStringLiteral("FormCharts"));

  ComboBox1 = new QComboBox(this);
  ComboBox1->setMinimumWidth(140);
  EditT = NumberEdit(this, QStringLiteral("2"));
  EditPressure = NumberEdit(this, QString(), true);
  EditTwall = NumberEdit(this, QStringLiteral("4"));
  EditMassFlow = NumberEdit(this, QStringLiteral("0,027"));
  EditDiameter = NumberEdit(this, QStringLiteral("8,5"));
  EditVmin = NumberEdit(this, QString(), true);
  EditV = NumberEdit(this, QString(), true);
  EditX1 = NumberEdit(this, QStringLiteral("0,3"));
  EditX2 = NumberEdit(this, QStringLiteral("0,99"));
  Button1 = new QPushButton(QStringLiteral("Строить"), this);

  auto* chart = new QChart();
  chart->setTitle(QStringLiteral("TChart"));
  auto* axisX = new QValueAxis();
  auto* axisY = new QValueAxis();
  axisX->setLabelFormat(QStringLiteral("%g"));
  axisY->setLabelFormat(QStringLiteral("%g"));
  axisX->setTitleText(QStringLiteral("h, Дж/кг"));
  axisY->setTitleText(QStringLiteral("α, Вт/(м²·К)"));
  chart->addAxis(axisX, Qt::AlignBottom);
  chart->addAxis(axisY, Qt::AlignLeft);
  QLineSeries** all[] = {&Series1, &Series2, &Series3, &Series4, &Series5, &Series6};
  const char* names[] = {"Пузырьковое кипение", "Кипение в трубе", "Среднее x1…x2", "Series4", "Series5", "Series6"};
  for (int i = 0; i < 6; ++i) {
    *all[i] = new QLineSeries();
    (*all[i])->setName(QString::fromUtf8(names[i]));
    chart->addSeries(*all[i]);
    (*all[i])->attachAxis(axisX);
    (*all[i])->attachAxis(axisY);
  }
  {
    QPen p = Series4->pen();
    p.setWidth(2);
    Series4->setPen(p);
    p = QPen(PaletteColor(4227200), 2, Qt::DashDotDotLine);
    Series5->setPen(p);
    p = QPen(PaletteColor(16744703), 3, Qt::DotLine);
    Series6->setPen(p);
  }
  // Only the series that carry points are named in the legend.
  for (QLineSeries* s : {Series4, Series5, Series6})
    for (QLegendMarker* m : chart->legend()->markers(s)) m->setVisible(false);
  Chart1 = new QChartView(chart, this);
  Chart1->setRenderHint(QPainter::Antialiasing);
  Chart1->setMinimumSize(560, 380);

  auto* fields = new QGridLayout();
  const std::pair<const char*, QWidget*> rows[] = {
      {"Хладагент", ComboBox1},
      {"T кипения, °C", EditT},
      {"P, Па", EditPressure},
      {"T стенки, °C", EditTwall},
      {"Расход, кг/с", EditMassFlow},
      {"D внутр., мм", EditDiameter},
      {"Vmin, м/с", EditVmin},
      {"V при x1, м/с", EditV},
      {"x1", EditX1},
      {"x2", EditX2}};
  int r = 0;
  for (auto [caption, field] : rows) {
    fields->addWidget(new QLabel(QString::fromUtf8(caption), this), r, 0);
    fields->addWidget(field, r, 1);
    ++r;
  }
  fields->addWidget(Button1, r++, 0, 1, 2);
  fields->setRowStretch(r, 1);

  auto* root = new QHBoxLayout(this);
  root->addLayout(fields);
  root->addWidget(Chart1, 1);

  connect(ComboBox1, &QComboBox::activated, this, &TFormCharts::ComboBox1Change);
  connect(EditT, &QLineEdit::textChanged, this, &TFormCharts::EditTChange);
  connect(Button1, &QPushButton::clicked, this, &TFormCharts::Button1Click);
  resize(900, 480);
}

void TFormCharts::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (event->spontaneous()) return;  // coming back from minimised is not a showing
  Ref = TRef{};
  FillRefrigerants();
  // The fifth refrigerant of the folder, or the last one of a shorter list.
  ComboBox1->setCurrentIndex(std::min(4, ComboBox1->count() - 1));
  ComboBox1Change();
}

void TFormCharts::FillRefrigerants() {
  ComboBox1->clear();
  for (const std::string& name : ListRefrigerants(app_.path(QString::fromLatin1(kRefdataFolder)).toStdString()))
    ComboBox1->addItem(QString::fromStdString(name));
}

void TFormCharts::ComboBox1Change() {
  if (ComboBox1->currentIndex() >= 0) {
    const std::string folder = app_.path(QString::fromLatin1(kRefdataFolder)).toStdString();
    const std::string name = ComboBox1->currentText().toStdString();
    std::string error;
    // A missing file leaves the refrigerant as it was; a damaged one is named.
    if (Ref.ReadFromFile(RefFilePath(folder, name), error) == ReadStatus::Failed)
      ShowMessage(this, QString::fromStdString(error), MsgKind::Error);
  }
  EditTChange();
}

void TFormCharts::EditTChange() { EditPressure->setText(Num(Ref.VapPressFromT(Parse(EditT, 0)))); }

void TFormCharts::Button1Click() {
  BoilingChartInputs in;
  in.D = Parse(EditDiameter, 0) / 1000;
  in.x1 = Parse(EditX1, 0.3);
  in.x2 = Parse(EditX2, 0.99);
  in.T = Parse(EditT, 0);
  in.Tw = Parse(EditTwall, 0);
  in.massflow = Parse(EditMassFlow, 0);
  std::string error;
  if (!CheckBoilingChart(Ref, in, error)) {
    ShowMessage(this, QString::fromStdString(error), MsgKind::Warning);
    return;
  }
  Last = ComputeBoilingChart(Ref, in);
  for (QLineSeries* s : {Series1, Series2, Series3, Series4, Series5, Series6}) s->clear();
  EditVmin->setText(Num(Last.Vmin));
  EditV->setText(Num(Last.V));
  QList<QPointF> pool, tube;
  for (const BoilingChartPoint& p : Last.points) {
    pool.append(QPointF(p.h, p.PoolBoilingAlpha));
    tube.append(QPointF(p.h, p.EvapAlpha));
  }
  Series1->append(pool);
  Series2->append(tube);
  Series3->append(QPointF(std::min(Last.hx1, Last.hx2), Last.EvapAlphaMean));
  Series3->append(QPointF(std::max(Last.hx1, Last.hx2), Last.EvapAlphaMean));
  FitAxes();
}

void TFormCharts::FitAxes() {
  double xmin = std::numeric_limits<double>::infinity(), xmax = -xmin, ymin = xmin, ymax = -xmin;
  for (QLineSeries* s : {Series1, Series2, Series3})
    for (const QPointF& p : s->points()) {
      if (!std::isfinite(p.x()) || !std::isfinite(p.y())) continue;
      xmin = std::min(xmin, p.x()), xmax = std::max(xmax, p.x());
      ymin = std::min(ymin, p.y()), ymax = std::max(ymax, p.y());
    }
  if (!(xmin <= xmax)) return;
  ymin = std::min(ymin, 0.0);
  if (xmax == xmin) xmax = xmin + 1;
  if (ymax == ymin) ymax = ymin + 1;
  Chart1->chart()->axes(Qt::Horizontal).constFirst()->setRange(xmin, xmax);
  Chart1->chart()->axes(Qt::Vertical).constFirst()->setRange(ymin, ymax * 1.05);
}

namespace {
const bool reg = RegisterWindow(QStringLiteral("charts"), [](AppContext& app) -> QWidget* { return new TFormCharts(app); });
}  // namespace

}  // namespace coolsel::gui
