// The description window: a read-only page of fixed text on what the machine selection does and
// how to use it. The standalone unit selector shows the same text on its first page.
#pragma once

#include <QMainWindow>

class QPlainTextEdit;

namespace coolsel::gui {

// The fixed text (plain, lines separated by "\n").
QString DescriptionText();

class TFormDescription : public QMainWindow {
  Q_OBJECT
 public:
  explicit TFormDescription(QWidget* parent = nullptr);
  QPlainTextEdit* Memo1;
};

}  // namespace coolsel::gui
