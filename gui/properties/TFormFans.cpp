// The fan catalogue editor.
#include "gui/properties/TFormFans.h"

#include <QChartView>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "gui/shell/AppState.h"
#include "gui/shell/Dialogs.h"
#include "numerics/UnitUtil.h"

namespace coolsel::gui {

namespace {

char DecimalSep() {
  const QString p = QLocale().decimalPoint();
  return p.size() == 1 && p[0].unicode() < 0x80 ? char(p[0].unicode()) : '.';
}

QString Num(double v) { return QString::fromStdString(FormatGeneral(v, DecimalSep())); }

// Text that is not a number reads as 0.
double Parse(const QString& text) {
  double v = 0;
  return ParseNumber(text.toStdString(), DecimalSep(), v) ? v : 0;
}

// Texts of the record are what the file can hold: Windows-1251, at most 100 characters.
std::string Stored(const QString& text) { return Cp1251ToUtf8(FanNameKey(text.toStdString())); }

QString CellText(const QTableWidget* grid, int row, int col) {
  const QTableWidgetItem* it = grid->item(row, col);
  return it ? it->text() : QString();
}

QLineEdit* NumberEdit(QWidget* parent) {
  auto* e = new QLineEdit(QStringLiteral("0"), parent);
  // Leaving the field puts the locale's decimal separator in place of a foreign one.
  QObject::connect(e, &QLineEdit::editingFinished, e, [e] {
    std::string t = e->text().toStdString();
    FixDecimalSeparator(t, DecimalSep());
    if (QString::fromStdString(t) != e->text()) e->setText(QString::fromStdString(t));
  });
  return e;
}

}  // namespace

TFormFans::TFormFans(AppContext& app, QWidget* parent) : QWidget(parent), app_(app) {
  setObjectName(QStringLiteral("FormFans"));

  ComboBoxFunChoose = new QComboBox(this);
  ComboBoxFunChoose->setMinimumWidth(220);
  ButtonAddFun = new QPushButton(this);
  ButtonSaveFunList = new QPushButton(this);
  ButtonOpenFunList = new QPushButton(this);
  ButtonDeleteFunList = new QPushButton(this);

  StringGrid1 = new QTableWidget(1, 2, this);
  StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  StringGrid1->setMinimumWidth(360);
  StringGrid1->installEventFilter(this);
  ButtonAddPoint = new QPushButton(QStringLiteral("+"), this);
  ButtonRemovePoint = new QPushButton(QStringLiteral("-"), this);
  ButtonCheckCurve = new QPushButton(this);

  Series1 = new QLineSeries();
  Series1->setPointsVisible(true);
  auto* chart = new QChart();
  chart->legend()->hide();
  chart->addSeries(Series1);
  auto* axisX = new QValueAxis();
  auto* axisY = new QValueAxis();
  axisX->setLabelFormat(QStringLiteral("%g"));
  axisY->setLabelFormat(QStringLiteral("%g"));
  chart->addAxis(axisX, Qt::AlignBottom);
  chart->addAxis(axisY, Qt::AlignLeft);
  Series1->attachAxis(axisX);
  Series1->attachAxis(axisY);
  Chart1 = new QChartView(chart, this);
  Chart1->setRenderHint(QPainter::Antialiasing);
  Chart1->setMinimumSize(420, 300);

  Edit5 = NumberEdit(this);
  EditMaxCurrent = NumberEdit(this);
  EditDiametr = NumberEdit(this);
  EditNoiseLevel = NumberEdit(this);
  EditMass = NumberEdit(this);
  // Editable: the kind, the supply and the poles are stored as typed.
  ComboBoxFunTypeChoose = new QComboBox(this);
  ComboBoxFunTypeChoose->setEditable(true);
  ComboBoxFunTypeChoose->addItems({QStringLiteral("Осевой"), QStringLiteral("Центробежный")});
  ComboBoxVoltage = new QComboBox(this);
  ComboBoxVoltage->setEditable(true);
  ComboBoxVoltage->addItems({QStringLiteral("380В/3ф/50Гц"), QStringLiteral("220В/1ф/50ГЦ")});
  ComboBoxPoleNumber = new QComboBox(this);
  ComboBoxPoleNumber->setEditable(true);
  ComboBoxPoleNumber->addItems({QStringLiteral("0-EC"), QStringLiteral("2"), QStringLiteral("4"),
                                QStringLiteral("6"), QStringLiteral("8"), QStringLiteral("12")});
  ComboBoxPoleNumber->setCurrentText(QStringLiteral("4"));

  LabelPower = new QLabel(this);
  LabelFunType = new QLabel(this);
  LabelMaxCurrent = new QLabel(this);
  LabelPole = new QLabel(this);
  LabelDiametr = new QLabel(this);
  LabelVoltage = new QLabel(this);
  LabelMass = new QLabel(this);
  LabelNoiseLevel = new QLabel(this);

  auto* top = new QHBoxLayout();
  top->addWidget(ComboBoxFunChoose, 1);
  for (QPushButton* b : {ButtonAddFun, ButtonSaveFunList, ButtonOpenFunList, ButtonDeleteFunList}) top->addWidget(b);

  auto* points = new QHBoxLayout();
  points->addWidget(ButtonAddPoint);
  points->addWidget(ButtonRemovePoint);
  points->addStretch(1);
  points->addWidget(ButtonCheckCurve);
  auto* curve = new QVBoxLayout();
  curve->addWidget(StringGrid1, 1);
  curve->addLayout(points);

  auto* data = new QGridLayout();
  const std::pair<QLabel*, QWidget*> rows[] = {
      {LabelPower, Edit5},
      {LabelFunType, ComboBoxFunTypeChoose},
      {LabelMaxCurrent, EditMaxCurrent},
      {LabelPole, ComboBoxPoleNumber},
      {LabelDiametr, EditDiametr},
      {LabelVoltage, ComboBoxVoltage},
      {LabelMass, EditMass},
      {LabelNoiseLevel, EditNoiseLevel}};
  int r = 0;
  for (auto [label, field] : rows) {
    data->addWidget(label, r, 0);
    data->addWidget(field, r, 1);
    ++r;
  }
  data->setRowStretch(r, 1);

  auto* middle = new QHBoxLayout();
  middle->addLayout(curve, 2);
  middle->addWidget(Chart1, 3);
  middle->addLayout(data, 2);

  auto* root = new QVBoxLayout(this);
  root->addLayout(top);
  root->addLayout(middle, 1);

  connect(ButtonOpenFunList, &QPushButton::clicked, this, &TFormFans::ButtonOpenFunListClick);
  connect(ButtonSaveFunList, &QPushButton::clicked, this, &TFormFans::ButtonSaveFunListClick);
  connect(ButtonAddFun, &QPushButton::clicked, this, &TFormFans::ButtonAddFunClick);
  connect(ButtonDeleteFunList, &QPushButton::clicked, this, &TFormFans::ButtonDeleteFunListClick);
  connect(ButtonAddPoint, &QPushButton::clicked, this, &TFormFans::ButtonAddPointClick);
  connect(ButtonRemovePoint, &QPushButton::clicked, this, &TFormFans::ButtonRemovePointClick);
  connect(ButtonCheckCurve, &QPushButton::clicked, this, &TFormFans::ButtonCheckCurveClick);
  // Only the user's choice fills the form; the program sets the index without that.
  connect(ComboBoxFunChoose, &QComboBox::activated, this, &TFormFans::ComboBoxFunChooseChange);

  askName = [this](QString& name) {
    bool ok = false;
    QString text = QInputDialog::getText(this, QStringLiteral("Введите название вентилятора"), QStringLiteral("Имя"),
                                         QLineEdit::Normal, name, &ok);
    if (ok) name = text;
    return ok;
  };

  FillCaptions();
  resize(1100, 520);
}

QString TFormFans::fileName() const { return app_.path(QString::fromLatin1(kFanFileName)); }

void TFormFans::FillCaptions() {
  const TLanguageTable& L = Lang();
  auto q = [](const std::string& s) { return QString::fromStdString(s); };
  setWindowTitle(q(L.Fans));
  StringGrid1->setHorizontalHeaderLabels({q(L.Airflow_m3h), q(L.StaticPressure_Pa)});
  Chart1->chart()->axes(Qt::Horizontal).constFirst()->setTitleText(q(L.Airflow_m3h));
  Chart1->chart()->axes(Qt::Vertical).constFirst()->setTitleText(q(L.StaticPressure_Pa));
  LabelPower->setText(q(L.InputPower_kW));
  LabelFunType->setText(q(L.TypeOfFan));
  LabelMaxCurrent->setText(q(L.MaxOperationCurrent_A));
  LabelPole->setText(q(L.NumberOfMotorPoles));
  LabelDiametr->setText(q(L.ImpellerDiameter));
  LabelVoltage->setText(q(L.Supply));
  LabelMass->setText(q(L.Mass_kg));
  LabelNoiseLevel->setText(q(L.NoiseLevelAt10m_dBa));
  ButtonAddFun->setText(q(L.AddNew));
  ButtonSaveFunList->setText(q(L.Save));
  ButtonOpenFunList->setText(q(L.Open));
  ButtonDeleteFunList->setText(q(L.Delete));
  ButtonCheckCurve->setText(q(L.Check));
}

void TFormFans::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (event->spontaneous()) return;  // the window coming back from minimised is not a showing
  FillCaptions();
  Reload();
}

void TFormFans::Reload() {
  ButtonOpenFunListClick();
  ComboBoxFunChoose->setCurrentIndex(FunList.empty() ? -1 : 0);
  ComboBoxFunChooseChange();
}

void TFormFans::closeEvent(QCloseEvent* event) {
  if (!ConfirmClose(this)) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

QString TFormFans::UnsavedQuestion() const { return QStringLiteral("Сохранить изменения в списке вентиляторов?"); }

bool TFormFans::SaveEdits() { return SaveList(); }

void TFormFans::DiscardEdits() {
  // A missing file leaves a list as it was; the file holds nothing, so neither does the list.
  FunList.clear();
  Reload();
}

bool TFormFans::eventFilter(QObject* watched, QEvent* event) {
  if (watched == StringGrid1 && event->type() == QEvent::FocusIn) ButtonCheckCurveClick();
  return QWidget::eventFilter(watched, event);
}

void TFormFans::FillChooser() {
  ComboBoxFunChoose->clear();
  for (const PropFan& f : FunList) ComboBoxFunChoose->addItem(QString::fromStdString(f.FanName));
}

void TFormFans::ButtonOpenFunListClick() {
  std::string error;
  const ReadStatus st = ReadFanFile(fileName().toStdString(), FunList, error);
  if (st == ReadStatus::Failed) {
    unreadFile_ = fileName();
    ShowMessage(this, QString::fromStdString(error), MsgKind::Error);
  } else {
    unreadFile_.clear();
  }
  // A missing file leaves the list, and its edits, as they were.
  if (st == ReadStatus::Ok) MarkSaved();
  FillChooser();
}

void TFormFans::ButtonSaveFunListClick() { SaveList(); }

bool TFormFans::SaveList() {
  if (!unreadFile_.isEmpty() && unreadFile_ == fileName() &&
      Ask(this, QStringLiteral("Файл \"%1\" не удалось прочитать. Заменить его списком вентиляторов из редактора?")
                    .arg(unreadFile_)) != QMessageBox::Yes)
    return false;
  std::string error;
  if (!WriteFanFile(fileName().toStdString(), FunList, error)) {
    ShowMessage(this, QString::fromStdString(error), MsgKind::Error);
    return false;
  }
  unreadFile_.clear();
  MarkSaved();
  return true;
}

void TFormFans::ComboBoxFunChooseChange() {
  const int i = ComboBoxFunChoose->currentIndex();
  if (i < 0 || i >= int(FunList.size())) return;  // nothing chosen: the form stays as it is
  FormFill(FunList[std::size_t(i)]);
  ButtonCheckCurveClick();
}

void TFormFans::FormFill(const PropFan& fan) {
  const int count = std::clamp<int32_t>(fan.Count, 0, kFanMaxPoints);
  StringGrid1->clearContents();
  // The grid always keeps one data row, as the point commands do.
  StringGrid1->setRowCount(std::max(count, 1));
  for (int i = 0; i < count; ++i) {
    const double q = fan.VFlow[std::size_t(i)], p = fan.Dp[std::size_t(i)];
    if (q <= 0 && p <= 0) break;
    StringGrid1->setItem(i, 0, new QTableWidgetItem(Num(q)));
    StringGrid1->setItem(i, 1, new QTableWidgetItem(Num(p)));
  }
  Edit5->setText(Num(fan.MaxPower));
  ComboBoxFunTypeChoose->setCurrentText(QString::fromStdString(fan.funtype));
  ComboBoxVoltage->setCurrentText(QString::fromStdString(fan.Voltage));
  EditMaxCurrent->setText(Num(fan.MaxCurrent));
  EditDiametr->setText(Num(fan.Diametr));
  EditNoiseLevel->setText(Num(fan.NoiseLevel));
  ComboBoxPoleNumber->setCurrentText(QString::number(fan.Pole));
  EditMass->setText(Num(fan.Mass));
  ButtonAddPoint->setEnabled(StringGrid1->rowCount() < kFanMaxPoints);
}

void TFormFans::FanFill(PropFan& fan, const QString& name) const {
  // A record holds 101 points; the point commands never make more rows than that.
  const int rows = std::min(StringGrid1->rowCount(), kFanMaxPoints);
  for (int r = 0; r < rows; ++r) {
    fan.VFlow[std::size_t(r)] = Parse(CellText(StringGrid1, r, 0));
    fan.Dp[std::size_t(r)] = Parse(CellText(StringGrid1, r, 1));
  }
  fan.Count = rows;
  fan.FanName = Stored(name);
  fan.MaxPower = Parse(Edit5->text());
  fan.funtype = Stored(ComboBoxFunTypeChoose->currentText());
  fan.Voltage = Stored(ComboBoxVoltage->currentText());
  fan.MaxCurrent = Parse(EditMaxCurrent->text());
  fan.Diametr = Parse(EditDiametr->text());
  fan.NoiseLevel = Parse(EditNoiseLevel->text());
  bool ok = false;
  const int pole = ComboBoxPoleNumber->currentText().trimmed().toInt(&ok);
  fan.Pole = ok ? pole : 0;
  fan.Mass = Parse(EditMass->text());
}

void TFormFans::ButtonAddFunClick() {
  QString name = QStringLiteral("Вентилятор_%1").arg(FunList.size() + 1);
  askName(name);
  PropFan fan;
  FanFill(fan, name);
  const int i = FindFan(FunList, fan.FanName);
  if (i >= 0) {
    FunList[std::size_t(i)] = fan;
    ComboBoxFunChoose->setCurrentIndex(i);
  } else {
    FunList.push_back(fan);
    ComboBoxFunChoose->addItem(QString::fromStdString(fan.FanName));
    ComboBoxFunChoose->setCurrentIndex(ComboBoxFunChoose->count() - 1);
  }
  MarkEdited();
}

void TFormFans::ButtonDeleteFunListClick() {
  const int i = ComboBoxFunChoose->currentIndex();
  if (i < 0 || i >= int(FunList.size())) return;
  FunList.erase(FunList.begin() + i);
  ComboBoxFunChoose->removeItem(i);
  ComboBoxFunChoose->setCurrentIndex(-1);
  MarkEdited();
}

void TFormFans::ButtonAddPointClick() {
  if (StringGrid1->rowCount() >= kFanMaxPoints) return;
  StringGrid1->setRowCount(StringGrid1->rowCount() + 1);
  ButtonAddPoint->setEnabled(StringGrid1->rowCount() < kFanMaxPoints);
}

void TFormFans::ButtonRemovePointClick() {
  if (StringGrid1->rowCount() < 2) return;
  StringGrid1->removeRow(StringGrid1->rowCount() - 1);
  ButtonAddPoint->setEnabled(true);
}

void TFormFans::ButtonCheckCurveClick() {
  QList<QPointF> pts;
  for (int r = 0; r < StringGrid1->rowCount(); ++r) {
    const QString q = CellText(StringGrid1, r, 0), p = CellText(StringGrid1, r, 1);
    if (!q.isEmpty() && !p.isEmpty()) pts.append(QPointF(Parse(q), Parse(p)));
  }
  // The curve is drawn along ascending flow, whatever the order of the rows.
  std::stable_sort(pts.begin(), pts.end(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
  Series1->replace(pts);
  if (pts.isEmpty()) return;
  double x0 = pts.front().x(), x1 = pts.back().x(), y0 = 0, y1 = 0;
  for (const QPointF& p : pts) y0 = std::min(y0, p.y()), y1 = std::max(y1, p.y());
  if (x1 <= x0) x1 = x0 + 1;
  if (y1 <= y0) y1 = y0 + 1;
  for (auto [orientation, lo, hi] : {std::tuple{Qt::Horizontal, x0, x1}, std::tuple{Qt::Vertical, y0, y1}}) {
    auto* axis = static_cast<QValueAxis*>(Chart1->chart()->axes(orientation).constFirst());
    axis->setRange(lo, hi);
    axis->applyNiceNumbers();
  }
}

namespace {
const bool reg = RegisterSingleWindow(QStringLiteral("fans"), [](AppContext& app) -> QWidget* { return new TFormFans(app); });
}  // namespace

}  // namespace coolsel::gui
