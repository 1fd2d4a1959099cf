// The currency window: the central bank's official exchange rates of a chosen day, shown in a
// message, one currency a line. Nothing is converted or stored with them. The request runs on a
// worker thread so the window never freezes; closing the window cancels it.
#pragma once

#include <QWidget>
#include <atomic>

#include "gui/shell/WindowRegistry.h"

class QDateEdit;
class QPushButton;
class QThread;

namespace coolsel::gui {

class TFormCurrency : public QWidget {
  Q_OBJECT
 public:
  explicit TFormCurrency(AppContext& app, QWidget* parent = nullptr);
  ~TFormCurrency() override;

  void Button1Click();  // fetches the rates of the picker's day
  bool busy() const { return worker_ != nullptr; }

  QDateEdit* DateTimePicker1;
  QPushButton* Button1;

 signals:
  void requestDone();  // after the message of a request (tests wait for it)

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::string endpoint_;  // scheme and host of the service, from the setting
  QThread* worker_ = nullptr;
  std::atomic<bool> cancel_{false};
};

}  // namespace coolsel::gui
