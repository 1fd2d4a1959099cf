// The refrigerant window: the refrigerant files loaded, imported and shown.
#include "gui/properties/TFormRefrigerant.h"

#include <QChartView>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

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

bool ParseEdit(const QLineEdit* e, double& v) { return ParseNumber(e->text().toStdString(), DecimalSep(), v); }

// Text that is not a number reads as 0.
double Value(const QLineEdit* e) {
  double v = 0;
  return ParseEdit(e, v) ? v : 0;
}

QLineEdit* NumberEdit(const QString& text, QWidget* parent) {
  auto* e = new QLineEdit(text, parent);
  e->setMinimumWidth(90);
  // Leaving the field puts the locale's decimal separator in place of a foreign one.
  QObject::connect(e, &QLineEdit::editingFinished, e, [e] {
    std::string t = e->text().toStdString();
    FixDecimalSeparator(t, DecimalSep());
    if (QString::fromStdString(t) != e->text()) e->setText(QString::fromStdString(t));
  });
  return e;
}

QPushButton* Button(const QString& name, const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

double At(const realmass& v, int k) { return k >= 0 && std::size_t(k) < v.size() ? v[std::size_t(k)] : 0.0; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// The table display

void RefTableModel::SetRef(const TRef* ref) {
  beginResetModel();
  ref_ = ref;
  endResetModel();
}

int RefTableModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !ref_) return 0;
  return std::max(ref_->SatProp.length, 0) + std::max(ref_->Prop.nlines, 0) + 10;
}

int RefTableModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid() || !ref_) return 0;
  // Twelve columns per isobar; a refrigerant with fewer than two isobars still shows its
  // 22 saturation columns.
  const int cols = 12 * std::max(ref_->Prop.ntables, 0);
  return ref_->SatProp.length > 0 ? std::max(cols, 22) : cols;
}

QString RefTableModel::Text(int row, int col) const {
  if (!ref_ || row < 0 || col < 0 || row >= rowCount() || col >= columnCount()) return {};
  const SatPropline& s = ref_->SatProp;
  const PropLine& p = ref_->Prop;
  const int length = std::max(s.length, 0);
  if (row < 9) {
    if (row == 1 && col == 2) return QString::number(p.ntables);
    if (row == 1 && col == 3) return QString::number(p.nlines);
    if (col != 0) return {};
    switch (row) {
      case 0: return QString::fromStdString(s.RefName);
      case 1: return Num(s.MolarMass);
      case 2: return Num(s.TriplePtTemperature);
      case 3: return Num(s.NormalBoilingPoint);
      case 4: return Num(s.CPTemperature);
      case 5: return Num(s.CPPressure);
      case 6: return Num(s.CPDensity);
      case 7: return Num(s.GWP);
      default: return QString::fromStdString(s.ASHRAE);
    }
  }
  if (row < 9 + length) return col < 22 ? Num(At(s.*kSatColumns[col], row - 9)) : QString();
  if (row < length + 10) return {};
  const int line = row - (length + 10), table = col / 12, k = col % 12;
  if (k > 10 || table >= p.ntables || line >= p.nlines) return {};
  const realmassvv& column = p.*kPropColumns[k];
  return std::size_t(table) < column.size() ? Num(At(column[std::size_t(table)], line)) : QString();
}

QVariant RefTableModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return Text(index.row(), index.column());
}

// ---------------------------------------------------------------------------------------------
// The window

TFormRefrigerant::TFormRefrigerant(AppContext& app, QWidget* parent) : QWidget(parent), app_(app) {
  setObjectName(QStringLiteral("FormRefrigerant"));
  setWindowTitle(QStringLiteral("Загрузка свойств хладагента"));

  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setMinimumWidth(160);
  Button1 = Button(QStringLiteral("Button1"), QStringLiteral("Загрузка фреона"), this);
  Button3 = Button(QStringLiteral("Button3"), QStringLiteral("выгрузка фреона"), this);
  Button4 = Button(QStringLiteral("Button4"), QStringLiteral("Button4"), this);
  TbubbleFromP = Button(QStringLiteral("TbubbleFromP"), QStringLiteral("Tbubble(P)"), this);
  TDewFromP = Button(QStringLiteral("TDewFromP"), QStringLiteral("TDew(P)"), this);
  PformTbubble = Button(QStringLiteral("PformTbubble"), QStringLiteral("P(Tbubble)"), this);
  PfromTdew = Button(QStringLiteral("PfromTdew"), QStringLiteral("P(Tdew)"), this);
  SpecifityFromP = Button(QStringLiteral("SpecifityFromP"), QStringLiteral("Specifity(P)"), this);
  SpecifityTP = Button(QStringLiteral("SpecifityTP"), QStringLiteral("Specifity(T,P)"), this);
  ButtonA = Button(QStringLiteral("ButtonA"), QStringLiteral("ButtonA"), this);
  Button5 = Button(QStringLiteral("Button5"), QStringLiteral("строить график"), this);

  EditPress = NumberEdit(QStringLiteral("10"), this);
  EditT = NumberEdit(QStringLiteral("0"), this);
  EditTdew = NumberEdit(QStringLiteral("0"), this);
  EditX = NumberEdit(QStringLiteral("0"), this);
  EditTEv = NumberEdit(QStringLiteral("0"), this);
  ResultA = new QLineEdit(this);
  ResultA->setReadOnly(true);
  ResultA->setMinimumWidth(90);

  StringGridSpecifity = new QTableWidget(6, 3, this);
  StringGridSpecifity->horizontalHeader()->hide();
  StringGridSpecifity->verticalHeader()->hide();
  StringGridSpecifity->setEditTriggers(QAbstractItemView::NoEditTriggers);
  const QString titles[] = {QStringLiteral("плотность"), QStringLiteral("теплоемкость"), QStringLiteral("вязкость"),
                            QStringLiteral("теплопроводность"), QStringLiteral("энтальпия")};
  StringGridSpecifity->setItem(0, 1, new QTableWidgetItem(QStringLiteral("линия жидкости")));
  StringGridSpecifity->setItem(0, 2, new QTableWidgetItem(QStringLiteral("линия газа")));
  for (int r = 0; r < 5; ++r) StringGridSpecifity->setItem(r + 1, 0, new QTableWidgetItem(titles[r]));
  StringGridSpecifity->resizeColumnsToContents();

  TableModel = new RefTableModel(this);
  TableModel->SetRef(&Ref);
  StringGrid1 = new QTableView(this);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->setModel(TableModel);
  StringGrid1->horizontalHeader()->setDefaultSectionSize(100);
  StringGrid1->verticalHeader()->setDefaultSectionSize(22);
  StringGrid1->setWordWrap(false);

  Series1 = new QLineSeries();
  Series1->setName(QStringLiteral("линия насыщения"));
  Series2 = new QLineSeries();
  auto* chart = new QChart();
  chart->addSeries(Series1);
  chart->addSeries(Series2);
  auto* axisX = new QValueAxis();
  auto* axisY = new QValueAxis();
  axisX->setTitleText(QStringLiteral("h, кДж/кг"));
  axisY->setTitleText(QStringLiteral("t, °C"));
  axisX->setLabelFormat(QStringLiteral("%g"));
  axisY->setLabelFormat(QStringLiteral("%g"));
  chart->addAxis(axisX, Qt::AlignBottom);
  chart->addAxis(axisY, Qt::AlignLeft);
  for (QLineSeries* s : {Series1, Series2}) {
    s->attachAxis(axisX);
    s->attachAxis(axisY);
  }
  Chart1 = new QChartView(chart, this);
  Chart1->setObjectName(QStringLiteral("Chart1"));
  Chart1->setRenderHint(QPainter::Antialiasing);
  Chart1->setMinimumSize(480, 360);

  Pages = new QTabWidget(this);
  Pages->addTab(StringGrid1, QStringLiteral("Таблицы"));
  Pages->addTab(Chart1, QStringLiteral("График"));

  auto* top = new QHBoxLayout();
  top->addWidget(ComboBox1);
  top->addWidget(Button3);
  top->addWidget(Button4);
  top->addStretch(1);
  top->addWidget(Button1);

  auto* edits = new QGridLayout();
  int row = 0;
  auto line = [&](const QString& caption, QWidget* edit, QPushButton* a, QPushButton* b) {
    edits->addWidget(new QLabel(caption, this), row, 0);
    edits->addWidget(edit, row, 1);
    if (a) edits->addWidget(a, row, 2);
    if (b) edits->addWidget(b, row, 3);
    ++row;
  };
  line(QStringLiteral("P, бар"), EditPress, PformTbubble, PfromTdew);
  line(QStringLiteral("t кипения, °C"), EditT, TbubbleFromP, nullptr);
  line(QStringLiteral("t конденсации, °C"), EditTdew, TDewFromP, nullptr);
  line(QStringLiteral("x"), EditX, SpecifityFromP, SpecifityTP);
  line(QStringLiteral("t испарения, °C"), EditTEv, ButtonA, nullptr);
  line(QStringLiteral("A"), ResultA, Button5, nullptr);

  auto* left = new QVBoxLayout();
  left->addLayout(edits);
  left->addWidget(StringGridSpecifity, 1);

  auto* middle = new QHBoxLayout();
  middle->addLayout(left, 1);
  middle->addWidget(Pages, 3);

  auto* root = new QVBoxLayout(this);
  root->addLayout(top);
  root->addLayout(middle, 1);
  resize(1100, 640);

  // Only the user's choice loads a refrigerant: filling the list does not.
  connect(ComboBox1, &QComboBox::activated, this, &TFormRefrigerant::ComboBox1Change);
  connect(Button1, &QPushButton::clicked, this, &TFormRefrigerant::Button1Click);
  connect(Button3, &QPushButton::clicked, this, &TFormRefrigerant::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TFormRefrigerant::Button4Click);
  connect(TbubbleFromP, &QPushButton::clicked, this, &TFormRefrigerant::TbubbleFromPClick);
  connect(TDewFromP, &QPushButton::clicked, this, &TFormRefrigerant::TDewFromPClick);
  connect(PformTbubble, &QPushButton::clicked, this, &TFormRefrigerant::PformTbubbleClick);
  connect(PfromTdew, &QPushButton::clicked, this, &TFormRefrigerant::PfromTdewClick);
  connect(SpecifityFromP, &QPushButton::clicked, this, &TFormRefrigerant::SpecifityFromPClick);
  connect(SpecifityTP, &QPushButton::clicked, this, &TFormRefrigerant::SpecifityTPClick);
  connect(ButtonA, &QPushButton::clicked, this, &TFormRefrigerant::ButtonAClick);
  connect(Button5, &QPushButton::clicked, this, &TFormRefrigerant::Button5Click);

  ReadList();
}

QString TFormRefrigerant::RefdataFolder() const { return app_.path(QString::fromLatin1(kRefdataFolder)); }

void TFormRefrigerant::ReadList() {
  const QSignalBlocker block(ComboBox1);
  ComboBox1->clear();
  for (const std::string& name : ListRefrigerants(RefdataFolder().toStdString()))
    ComboBox1->addItem(QString::fromStdString(name));
  if (ComboBox1->count() > 0) ComboBox1->setCurrentIndex(0);
}

void TFormRefrigerant::ShowTables() { TableModel->SetRef(&Ref); }

void TFormRefrigerant::LoadRefrigerant(const QString& name) {
  Ref = TRef();
  std::string error;
  const std::string path = RefFilePath(RefdataFolder().toStdString(), name.toStdString());
  if (Ref.ReadFromFile(path, error) == ReadStatus::Failed) ShowMessage(this, QString::fromStdString(error), MsgKind::Error);
  ShowTables();
}

void TFormRefrigerant::ImportWorkbook(const QString& path) {
  TRef imported;
  std::string error, saved;
  if (!imported.ReadFromXL(path.toStdString(), error) ||
      !SaveRefrigerant(imported, RefdataFolder().toStdString(), saved, error)) {
    ShowMessage(this, QString::fromStdString(error), MsgKind::Error);
    return;
  }
  Ref = std::move(imported);
  EditT->setText(QString::number(Ref.Prop.ntables));
  EditPress->setText(QString::number(Ref.Prop.nlines));
  ReadList();
  // The list shows the refrigerant just imported, so that its name stands beside its tables.
  const int at = ComboBox1->findText(QString::fromStdString(Ref.SatProp.RefName));
  if (at >= 0) {
    const QSignalBlocker block(ComboBox1);
    ComboBox1->setCurrentIndex(at);
  }
  ShowTables();
}

void TFormRefrigerant::OpenOn(const QString& name) {
  const int at = ComboBox1->findText(name);
  if (at < 0) return;
  {
    const QSignalBlocker block(ComboBox1);
    ComboBox1->setCurrentIndex(at);
  }
  LoadRefrigerant(name);
  Button5Click();
  Pages->setCurrentWidget(Chart1);
}

void TFormRefrigerant::ComboBox1Change() {
  if (ComboBox1->currentIndex() >= 0) LoadRefrigerant(ComboBox1->currentText());
}

void TFormRefrigerant::Button1Click() {
  const QString path = pickWorkbook ? pickWorkbook()
                                    : QFileDialog::getOpenFileName(this, QStringLiteral("Книга с таблицами хладагента"),
                                                                   QString(),
                                                                   QStringLiteral("Книги (*.xlsx *.csv);;Все файлы (*)"));
  if (path.isEmpty()) return;
  ImportWorkbook(path);
}

void TFormRefrigerant::Button3Click() {
  if (ComboBox1->currentIndex() >= 0) LoadRefrigerant(ComboBox1->currentText());
}

void TFormRefrigerant::Button4Click() { ReadList(); }

void TFormRefrigerant::TbubbleFromPClick() { EditT->setText(Num(Ref.TbubbleFromP(Value(EditPress) * 100000))); }

void TFormRefrigerant::TDewFromPClick() { EditTdew->setText(Num(Ref.TDewFromP(Value(EditPress) * 100000))); }

void TFormRefrigerant::PformTbubbleClick() { EditPress->setText(Num(Ref.LiqPressFromT(Value(EditT)) / 100000)); }

void TFormRefrigerant::PfromTdewClick() { EditPress->setText(Num(Ref.VapPressFromT(Value(EditTdew)) / 100000)); }

void TFormRefrigerant::SpecifityFromPClick() {
  const double p = Value(EditPress) * 100000;
  const double liquid[5] = {Ref.DensityBubbleFromP(p), Ref.CpBubble(p), Ref.ViscosityBubbleFromP(p) * 1000,
                            Ref.ThermalConductivityBubbleFromP(p), Ref.EnthalpyBubbleFromP(p)};
  const double vapour[5] = {Ref.DensityDewFromP(p), Ref.CpDew(p), Ref.ViscosityDewFromP(p) * 1000,
                            Ref.ThermalConductivityDewFromP(p), Ref.EnthalpyDewFromP(p)};
  for (int r = 0; r < 5; ++r) {
    StringGridSpecifity->setItem(r + 1, 1, new QTableWidgetItem(Num(liquid[r])));
    StringGridSpecifity->setItem(r + 1, 2, new QTableWidgetItem(Num(vapour[r])));
  }
  StringGridSpecifity->resizeColumnsToContents();
}

void TFormRefrigerant::SpecifityTPClick() {
  const double t = Value(EditTdew), p = Value(EditPress) * 100000;
  double x = Value(EditX);
  StringGridSpecifity->setItem(1, 2, new QTableWidgetItem(Num(Ref.Density(t, p))));
  StringGridSpecifity->setItem(5, 2, new QTableWidgetItem(Num(Ref.Enthalpy(t, p, x))));
  StringGridSpecifity->resizeColumnsToContents();
}

void TFormRefrigerant::ButtonAClick() { ResultA->setText(Num(Ref.A(Ref.VapPressFromT(Value(EditTEv))))); }

void TFormRefrigerant::Button5Click() {
  double bar = 0;
  const double p = ParseEdit(EditPress, bar) ? bar * 100000 : 10 * 100000.0;
  QList<QPointF> dome, isobar;
  const SatPropline& s = Ref.SatProp;
  const int n = static_cast<int>(std::min<std::size_t>(
      {std::size_t(std::max(s.length, 0)), s.Temperature.size(), s.LiqEnthalpy.size(), s.VapEnthalpy.size()}));
  // Nothing loaded, nothing to draw.
  if (n > 0) {
    for (int k = 0; k < n; ++k) dome.append(QPointF(s.LiqEnthalpy[std::size_t(k)] / 1000, s.Temperature[std::size_t(k)]));
    for (int k = n - 1; k >= 0; --k) dome.append(QPointF(s.VapEnthalpy[std::size_t(k)] / 1000, s.Temperature[std::size_t(k)]));
    double x = 1;
    const double h0 = s.LiqEnthalpy[0], h1 = Ref.Enthalpy(100, p, x);
    for (int i = 0; i <= 1000; ++i) {
      const double h = h0 + (h1 - h0) * i / 1000;
      isobar.append(QPointF(h / 1000, Ref.TFromPH(p, h)));
    }
  }
  Series1->replace(dome);
  Series2->replace(isobar);
  Series2->setName(QStringLiteral("изобара %1 бар").arg(Num(p / 100000)));
  // Axes around the data, finite points only.
  double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
  for (const QList<QPointF>* pts : {&dome, &isobar})
    for (const QPointF& q : *pts) {
      if (!std::isfinite(q.x()) || !std::isfinite(q.y())) continue;
      xmin = std::min(xmin, q.x());
      xmax = std::max(xmax, q.x());
      ymin = std::min(ymin, q.y());
      ymax = std::max(ymax, q.y());
    }
  if (xmin < xmax && ymin < ymax) {
    const auto axes = Chart1->chart()->axes();
    for (QAbstractAxis* a : axes) {
      auto* v = qobject_cast<QValueAxis*>(a);
      if (!v) continue;
      if (a->alignment() == Qt::AlignBottom) v->setRange(xmin, xmax);
      else
        v->setRange(ymin, ymax);
      v->applyNiceNumbers();
    }
  }
}

namespace {
const bool reg = RegisterWindow(QStringLiteral("refrigerants"), [](AppContext& app) -> QWidget* {
  auto* w = new TFormRefrigerant(app);
  w->OpenOn(QStringLiteral("R134a"));
  return w;
});
}  // namespace

}  // namespace coolsel::gui
