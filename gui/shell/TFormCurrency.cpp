// The currency window: the central bank's rates of a chosen day.
#include "gui/shell/TFormCurrency.h"

#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QThread>
#include <cstdlib>
#include <memory>

#include "gui/shell/Dialogs.h"
#include "shell/Currency.h"

namespace coolsel::gui {

TFormCurrency::TFormCurrency(AppContext&, QWidget* parent)
    : QWidget(parent), endpoint_(CurrencyEndpoint(std::getenv(kCurrencyEndpointVariable))) {
  setWindowTitle(QStringLiteral("FormCurrency"));
  DateTimePicker1 = new QDateEdit(QDate::currentDate(), this);
  DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
  DateTimePicker1->setCalendarPopup(true);
  DateTimePicker1->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  Button1 = new QPushButton(QStringLiteral("Button1"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setToolTip(QStringLiteral("Курсы валют ЦБ РФ на выбранную дату"));
  Button1->setDefault(true);
  auto* row = new QHBoxLayout(this);
  row->addWidget(DateTimePicker1);
  row->addWidget(Button1);
  connect(Button1, &QPushButton::clicked, this, &TFormCurrency::Button1Click);
}

TFormCurrency::~TFormCurrency() {
  if (worker_) {
    cancel_ = true;  // curl gives up within its progress interval
    worker_->wait();
    delete worker_;
  }
}

void TFormCurrency::showEvent(QShowEvent* event) {
  DateTimePicker1->setDate(QDate::currentDate());
  QWidget::showEvent(event);
}

void TFormCurrency::Button1Click() {
  if (worker_) return;
  const QDate d = DateTimePicker1->date();
  CurrencyRequest req;
  req.endpoint = endpoint_;
  req.date = CurrencyDate(d.day(), d.month(), d.year());
  req.cancel = &cancel_;
  struct Outcome {
    std::vector<std::string> lines;
    std::string error;
  };
  auto outcome = std::make_shared<Outcome>();
  worker_ = QThread::create([req, outcome] {
    try {
      outcome->lines = FetchCurrencyRates(req);
    } catch (const std::exception& e) {
      outcome->error = e.what();
    }
  });
  Button1->setEnabled(false);
  setCursor(Qt::BusyCursor);
  connect(worker_, &QThread::finished, this, [this, outcome] {
    worker_->deleteLater();
    worker_ = nullptr;
    Button1->setEnabled(true);
    unsetCursor();
    if (!outcome->error.empty()) {
      ShowMessage(this, QString::fromStdString(outcome->error), MsgKind::Error);
    } else {
      QString text;
      for (const std::string& line : outcome->lines) text += QString::fromStdString(line) + QStringLiteral("\n");
      ShowMessage(this, text, MsgKind::Info);
    }
    emit requestDone();
  });
  worker_->start();
}

namespace {
const bool reg =
    RegisterWindow(QStringLiteral("currency"), [](AppContext& app) -> QWidget* { return new TFormCurrency(app); });
}  // namespace

}  // namespace coolsel::gui
