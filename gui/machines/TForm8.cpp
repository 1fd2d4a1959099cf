// The liquid window of the chillers page: temperatures, flow and liquid.
#include "gui/machines/TForm8.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/shell/Dialogs.h"
#include "gui/modules/SelectionWindowBase.h"
#include "numerics/UnitUtil.h"

namespace coolsel::gui {

namespace {

std::optional<double> Num(const QLineEdit* e) {
  double v = 0;
  if (e->text().trimmed().isEmpty() || !ParseNumber(e->text().toStdString(), ',', v)) return std::nullopt;
  return v;
}

QString Text(double v, int digits) {
  return QString::fromStdString(FormatFixed(v, 15, digits, SelectionWindowBase::DecimalSep()));
}

}  // namespace

TForm8::TForm8(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Задание температур жидкости и расхода"));
  EditTin = new QLineEdit(QStringLiteral("20"), this);
  EditTout = new QLineEdit(QStringLiteral("15"), this);
  EditFlow = new QLineEdit(this);
  RadioFlowKind = new RadioGroup(QStringLiteral("Расход"), {QStringLiteral("Массовый расход"), QStringLiteral("Объемный расход")}, this);
  RadioFlowKind->setItemIndex(0);
  ComboFlowUnit = new QComboBox(this);
  ComboLiquid = new QComboBox(this);
  ComboLiquid->addItems({QStringLiteral("Вода"), QStringLiteral("Этиленгликоль"), QStringLiteral("Пропиленгликоль")});
  EditConcentration = new QLineEdit(QStringLiteral("0"), this);
  ComboExchanger = new QComboBox(this);
  ComboExchanger->addItems({QStringLiteral("Пластинчатый"), QStringLiteral("Кожухотрубный"), QStringLiteral("Погружной"),
                            QStringLiteral("Все")});
  ComboExchanger->setCurrentIndex(kExchangerAll);
  EditCapacity = new QLineEdit(this);
  EditCapacity->setReadOnly(true);
  ButtonCalc = new QPushButton(QStringLiteral("Рассчитать производительность"), this);
  ButtonApply = new QPushButton(QStringLiteral("Применить"), this);
  FillFlowUnits();

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Температура на входе, °C"), EditTin);
  form->addRow(QStringLiteral("Температура на выходе, °C"), EditTout);
  form->addRow(RadioFlowKind);
  auto* flow = new QHBoxLayout;
  flow->addWidget(EditFlow);
  flow->addWidget(ComboFlowUnit);
  form->addRow(QStringLiteral("Расход"), flow);
  form->addRow(QStringLiteral("Жидкость"), ComboLiquid);
  form->addRow(QStringLiteral("Концентрация, %"), EditConcentration);
  form->addRow(QStringLiteral("Тип теплообменника"), ComboExchanger);
  form->addRow(QStringLiteral("Производительность, кВт"), EditCapacity);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ButtonCalc);
  buttons->addWidget(ButtonApply);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);

  connect(RadioFlowKind, &RadioGroup::changed, this, [this] { FillFlowUnits(); });
  connect(ComboExchanger, &QComboBox::currentIndexChanged, this, &TForm8::ExchangerChanged);
  connect(ButtonCalc, &QPushButton::clicked, this, [this] { CalcClick(); });
  connect(ButtonApply, &QPushButton::clicked, this, &TForm8::ApplyClick);
}

void TForm8::FillFlowUnits() {
  ComboFlowUnit->clear();
  if (RadioFlowKind->itemIndex() == 1)
    ComboFlowUnit->addItems({QStringLiteral("л/сек"), QStringLiteral("л/час"), QStringLiteral("куб.м/ч")});
  else
    ComboFlowUnit->addItems({QStringLiteral("кг/сек"), QStringLiteral("кг/ч")});
}

void TForm8::ExchangerChanged() { margin_ = ExchangerMargin(ComboExchanger->currentIndex(), margin_); }

ChillerLiquidInput TForm8::ReadInput() const {
  ChillerLiquidInput in;
  in.tin = Num(EditTin);
  in.tout = Num(EditTout);
  in.flow = Num(EditFlow);
  const int u = ComboFlowUnit->currentIndex();
  in.unit = RadioFlowKind->itemIndex() == 1 ? (u == 0   ? ChillerFlowUnit::LPerS
                                               : u == 1 ? ChillerFlowUnit::LPerH
                                                        : ChillerFlowUnit::M3PerH)
                                            : (u == 1 ? ChillerFlowUnit::KgPerH : ChillerFlowUnit::KgPerS);
  in.liquid = ChillerLiquid(std::max(0, ComboLiquid->currentIndex()));
  in.concentration = Num(EditConcentration).value_or(0);
  in.margin = margin_;
  return in;
}

bool TForm8::CalcClick() {
  last_ = CalculateChillerLiquid(ReadInput());
  if (!last_.complete) {
    ShowMessage(this, QString::fromUtf8(kMissingData));
    return false;
  }
  if (ComboLiquid->currentIndex() > 0) EditConcentration->setText(Text(last_.concentration, 0));
  EditCapacity->setText(Text(last_.capacity, 2));
  if (last_.freezes) ShowMessage(this, QString::fromUtf8(kFreezingWarning));
  return true;
}

void TForm8::ApplyClick() {
  if (!CalcClick()) return;
  LiquidApply a;
  a.result = last_;
  a.liquid = ComboLiquid->currentText();
  if (ComboLiquid->currentIndex() > 0) a.liquid += QStringLiteral(" %1%").arg(EditConcentration->text());
  a.flow = EditFlow->text().trimmed().isEmpty() ? QStringLiteral("не указан")
                                                : EditFlow->text() + QLatin1Char(' ') + ComboFlowUnit->currentText();
  a.tin = EditTin->text();
  a.tout = EditTout->text();
  a.exchanger = ComboExchanger->currentIndex();
  close();
  if (onApply) onApply(a);
}

}  // namespace coolsel::gui
