// The column list dialog of the dry-cooler list editor.
#include "gui/modules/TOKRightDlgAddCol.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace coolsel::gui {

namespace {

const char* const kParameters[] = {
    "Шаг трубок в глубину", "Шаг трубок по фронту", "Количество рядов", "Количество труб в ряду",
    "Количество входов из коллекторов", "Длина оребренной поверхности", "Шаг оребрения",
    "Наружный диаметр трубки", "Толщина стенки трубки", "Толщина ламелей", "Конф шахматная/коридорная",
    "Тип ламелей", "Теплопроводность трубки", "Теплопроводность ламелей", "Материал трубок",
    "Материал ламелей", "Потребляемая мощность", "Количество вентиляторов",
    "Метод определения расхода воздуха 0 - вентиляторы 1 - расход", "Расход воздуха если по расходу", "Цена",
    "Вентиляторы", "Количество теплообменных решеток", "Ссылка на картинку", "Ссылка на чертеж",
    "Масса койлов и вентиляторов", "Полная масса", "Уровень шума на 10м", "Диаметр коллектора",
    "Диаметр входа и входа", "Количество патрубков входа", "Размеры", "Присоединения", "Актуальность"};

}  // namespace

TOKRightDlgAddCol::TOKRightDlgAddCol(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TOKRightDlgAddCol"));
  setWindowTitle(QStringLiteral("Dialog"));
  ListParameters = new QListWidget(this);
  for (const char* p : kParameters) ListParameters->addItem(QString::fromUtf8(p));
  auto* box = new QDialogButtonBox(this);
  box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  box->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ListParameters, 1);
  layout->addWidget(box);
  resize(420, 520);
  if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

}  // namespace coolsel::gui
