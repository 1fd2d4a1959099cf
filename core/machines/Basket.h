// The basket of chosen units: rows of type, model, quantity, price and amount texts, as the
// basket window shows them, and the total below them. Prices are list prices in euro; nothing
// is converted, saved or loaded here.
//
// Usage:
//   Basket b(',');                                   // the locale's decimal separator
//   b.Add(kBasketTypeCondensing, "KCU 12 + кожух", "1520,5");
//   b.SetCell(0, Basket::kQty, "3");                 // amounts and total follow
//   b.Delete(0);
//
// Rows are 0-based. The last row is always the empty one that the next unit goes into; a row
// typed into there becomes an item and a new empty row follows. Every change recomputes the
// amounts: quantity x price with a quantity that is not a number read as 1 and a price that is
// not a number as 0. Numbers are written in the shortest form that reads back to the same value.
// An amount stays empty while its price cell is empty (nothing priced yet), and counts 0.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace coolsel {

// The type texts of the selection lists: condensing units, and the compressor-receiver,
// multi-compressor and chiller lists.
inline constexpr const char* kBasketTypeCondensing = "Компрессорно-конденсаторный агрегат";
inline constexpr const char* kBasketTypeReceiver = "Компрессорно-ресиверный агрегат";

class Basket {
 public:
  enum Column { kType,
                kModel,
                kQty,
                kPrice,
                kAmount };
  static constexpr int kColumns = 5;
  // "Тип оборудования", "Модель", "Кол-во", "Цена", "Стоимость".
  static const std::array<const char*, kColumns>& Headings();

  using Row = std::array<std::string, kColumns>;

  explicit Basket(char decimalSeparator = '.');

  // A unit whose model is already in the basket adds 1 to that row's quantity; a new model goes
  // into the empty last row with quantity "1". An empty model adds nothing. Returns its row.
  int Add(const std::string& type, const std::string& model, const std::string& price);
  // A cell typed in place; out of range changes nothing.
  void SetCell(int row, int col, const std::string& text);
  // Removes an item row; the rows below move up. The empty last row is only cleared.
  void Delete(int row);

  const std::vector<Row>& Rows() const { return rows_; }
  double Total() const { return total_; }
  std::string TotalText() const;

 private:
  void Recompute();
  std::string Format(double v) const;
  double Number(const std::string& text, double otherwise) const;

  char sep_;
  std::vector<Row> rows_;
  double total_ = 0;
};

}  // namespace coolsel
