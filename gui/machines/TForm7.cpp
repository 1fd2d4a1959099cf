// The options window of the machine window.
#include "gui/machines/TForm7.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/modules/SelectionWindowBase.h"

namespace coolsel::gui {

TForm7::TForm7(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Доступные опции"));
  CheckListBox1 = new CheckListBox({}, this);
  CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
  CheckListBox1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  CheckListBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  ButtonOK = new QPushButton(QStringLiteral("OK"), this);
  ButtonClear = new QPushButton(QStringLiteral("убрать все опции"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ButtonOK);
  buttons->addWidget(ButtonClear);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(CheckListBox1, 1);
  layout->addLayout(buttons);
  connect(ButtonOK, &QPushButton::clicked, this, &TForm7::OkClick);
  connect(ButtonClear, &QPushButton::clicked, this, &TForm7::ClearAllClick);
  resize(320, 300);
}

void TForm7::Fill(const std::vector<std::pair<QString, bool>>& options) {
  CheckListBox1->clear();
  for (const auto& [name, on] : options) {
    auto* item = new QListWidgetItem(name, CheckListBox1);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
}

std::vector<bool> TForm7::Checked() const {
  std::vector<bool> out;
  for (int i = 0; i < CheckListBox1->count(); ++i) out.push_back(CheckListBox1->checked(i));
  return out;
}

void TForm7::OkClick() {
  const std::vector<bool> marks = Checked();
  close();
  if (onOk) onOk(marks);
}

void TForm7::ClearAllClick() {
  for (int i = 0; i < CheckListBox1->count(); ++i) CheckListBox1->setChecked(i, false);
  close();
  if (onClear) onClear();
}

}  // namespace coolsel::gui
