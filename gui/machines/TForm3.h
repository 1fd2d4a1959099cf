// "Создание таблицы компрессоров": the compressor table editor window over one polynomial maker
// file. The makers' radio buttons choose the file, the refrigerants' the block; a compressor is
// chosen in the combo box, ten rated points are fitted into the four coefficient sets, checked
// at one point with "расчет " and stored with "Внести"; "Записать" replaces the file. All rules
// live in core/machines/CompressorTableEditor; this window shows its state and passes clicks.
//
// The coefficient grid shows the sets rounded to 0.001; the editor keeps them exact, and a cell
// typed by hand sets that coefficient to the typed value.
//
// Records stored or freed and a conversion change the file only at "Записать"; closing the
// window before that asks whether to write (gui/UnsavedEdits.h).
#pragma once

#include <QWidget>
#include <array>

#include "gui/shell/UnsavedEdits.h"
#include "gui/shell/WindowRegistry.h"
#include "machines/CompressorTableEditor.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace coolsel::gui {

class TForm3 : public QWidget, public UnsavedEdits {
 public:
  explicit TForm3(AppContext& app, QWidget* parent = nullptr);

  CompressorTableEditor& Editor() { return editor_; }

  // Makers: "Bock", "Bitzer", "Copeland Stream"; refrigerants: "R404a", "R22", "R407C", "R134a".
  std::array<QRadioButton*, 3> MakerButtons{};
  std::array<QRadioButton*, 4> RefButtons{};
  QPushButton* ButtonOpen = nullptr;     // "открыть"
  QComboBox* ComboBox1 = nullptr;        // the compressors of the block
  QLineEdit* EditName = nullptr;         // the name "Внести" stores under
  QLineEdit* EditCount = nullptr;        // how many compressors the block lists
  QTableWidget* GridCoef = nullptr;      // "c", "cw", "ci", "mo" x rows 1..10
  QTableWidget* GridEnvelope = nullptr;  // "Xi", "Yi" x rows 1..6
  QTableWidget* GridTable = nullptr;     // "Q0", "W", "I", "Qmo", "t0", "tc" x 10 points
  QTableWidget* GridNames = nullptr;     // "Название компрессора", "Хладагент"
  QCheckBox* CheckBoxLast = nullptr;     // "Только последний столбец"
  QPushButton* ButtonFit = nullptr;      // "Коэффициенты"
  QPushButton* ButtonCalc = nullptr;     // "расчет "
  QLineEdit* EditTo = nullptr;           // "-10"
  QLineEdit* EditTc = nullptr;           // "45"
  QLineEdit* EditQ = nullptr;
  QLineEdit* EditW = nullptr;
  QLineEdit* EditIa = nullptr;
  QLineEdit* EditMo = nullptr;
  QPushButton* ButtonEnter = nullptr;    // "Внести"
  QPushButton* ButtonDelete = nullptr;   // "Удалить последний"
  QPushButton* ButtonWrite = nullptr;    // "Записать"
  QPushButton* ButtonConvert = nullptr;  // "перегнать"
  QPushButton* ButtonClose = nullptr;    // "Закрыть"

  // Commands.
  void MakerClick(int maker);  // kBock, kBitzer, kStream
  void RefClick(int block);
  void OpenClick();
  void ComboBox1Change();
  void FitClick();
  void CalcClick();
  void EnterClick();
  void DeleteClick();
  void WriteClick();
  void ConvertClick();

 protected:
  void closeEvent(QCloseEvent* e) override;
  QString UnsavedQuestion() const override;
  bool SaveEdits() override;
  void DiscardEdits() override;

 private:
  bool Write();
  void FillList();
  void FillCoefficients();
  void CoefficientEdited(int row, int col);
  Envelope EnvelopeOfGrid() const;

  CompressorTableEditor editor_;
  // The image as last read or written, for discarding edits.
  CompressorTableEditor saved_;
  bool filling_ = false;
};

}  // namespace coolsel::gui
