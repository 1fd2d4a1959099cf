// The controls the selection windows are made of, each behaving like one control of its own:
// a radio group with one index, a check list that tells the user's clicks from the program's, a
// picture panel standing for a product type (with the flat and V-shaped pictures and the pair of
// panels that follows a type list), and a column header whose headings wrap instead of being cut.
#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QListWidget>
#include <functional>

class QButtonGroup;
class QRadioButton;

namespace coolsel::gui {

// A set of controls holds them (Control), and a family names them with the addresses of its own
// members (Slot): the same set of fields, so a family's names are a table in the set's terms.
template <class T>
using Control = T*;
template <class T>
using Slot = T**;

// A titled group of radio buttons with one index, like a single control. `changed` comes on
// every change of the index, whether by the user or by the program.
class RadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  RadioGroup(const QString& title, const QStringList& items, QWidget* parent = nullptr);
  int itemIndex() const;
  void setItemIndex(int i);
  QRadioButton* item(int i) const;

 signals:
  void changed(int index);

 private:
  QButtonGroup* group_;
};

// A list of check boxes. `clickCheck` comes when the user ticks or unticks an item, not when the
// program does.
class CheckListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit CheckListBox(const QStringList& items, QWidget* parent = nullptr);
  bool checked(int i) const;
  void setChecked(int i, bool on);  // silently
  void checkAll();

 signals:
  void clickCheck(int index);
};

// A picture panel that stands for one product type: a click toggles its hidden check box, and
// the panel is painted in the "on" or "off" colour with it. The picture is drawn by `painter`.
class PicturePanel : public QFrame {
  Q_OBJECT
 public:
  PicturePanel(std::function<void(QPainter&, const QRect&)> painter, QWidget* parent = nullptr);
  void setOn(bool on);  // colour only
  QString caption;

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::function<void(QPainter&, const QRect&)> painter_;
};

// The pictures of the flat and V-shaped type panels (dry coolers, condensers): a flat unit seen
// from above with its row of fans, and a V-shaped unit seen from its end, the two coils leaning
// together under the fans.
void DrawFlatUnit(QPainter& p, const QRect& r);
void DrawVUnit(QPainter& p, const QRect& r);

// The flat and V-shaped type panels of a selection tab (dry coolers, condensers), standing for
// the two items of its type check list; each panel's hidden box holds its state.
template <template <class> class P>
struct TypePanelsOf {
  P<PicturePanel> Flat{};
  P<PicturePanel> V{};
  P<QCheckBox> FlatBox{};
  P<QCheckBox> VBox{};
};
using TypePanels = TypePanelsOf<Control>;
using TypePanelNames = TypePanelsOf<Slot>;
// Each control of `p` into the member `n` names for it, where it names one.
void Bind(const TypePanels& p, const TypePanelNames& n);
// A panel clicked: its box and the list's item toggled, the panel painted accordingly.
void ToggleTypePanel(const TypePanels& p, CheckListBox* types, int type);
// The panels follow the list, so a panel never shows a type as chosen that the list does not.
void FollowTypeList(const TypePanels& p, const CheckListBox* types);

// A column header whose headings break into lines (after a space, an underscore, or a comma that
// does not sit inside a number) instead of being cut, and that grows as tall as its longest
// heading needs at the columns' current widths.
class WrapHeaderView : public QHeaderView {
  Q_OBJECT
 public:
  explicit WrapHeaderView(QWidget* parent = nullptr);
  // The lines of `text` in `width` pixels of a section (its margins included).
  QStringList Wrap(const QString& text, int width) const;
  // The lines section `section` shows at its current width.
  QStringList HeadingLines(int section) const;
  // The narrowest section that keeps every unbreakable piece of `text` whole, and the narrowest
  // that fits `text` in at most `lines` lines.
  int MinimumWidth(const QString& text) const;
  int WidthForLines(const QString& text, int lines) const;
  // Text width available in a section `width` pixels wide, and the height `lines` lines take.
  int TextWidth(int width) const;
  int HeightForLines(int lines) const;
  QSize sizeHint() const override;

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

 private:
  QString Heading(int section) const;
  void UpdateHeight();
  int height_ = 0;
};

}  // namespace coolsel::gui
