#include "machines/Basket.h"

#include <algorithm>

#include "numerics/UnitUtil.h"

namespace coolsel {

namespace {
bool Blank(const Basket::Row& r) {
  return std::all_of(r.begin(), r.end(), [](const std::string& s) { return s.empty(); });
}
}  // namespace

const std::array<const char*, Basket::kColumns>& Basket::Headings() {
  static const std::array<const char*, kColumns> h{"Тип оборудования", "Модель", "Кол-во", "Цена", "Стоимость"};
  return h;
}

Basket::Basket(char decimalSeparator) : sep_(decimalSeparator), rows_(1) {}

double Basket::Number(const std::string& text, double otherwise) const {
  double v = 0;
  return ParseNumber(text, sep_, v) ? v : otherwise;
}

std::string Basket::Format(double v) const { return FormatGeneral(v, sep_); }

int Basket::Add(const std::string& type, const std::string& model, const std::string& price) {
  if (model.empty()) return -1;
  const auto same = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r[kModel] == model; });
  int row;
  if (same != rows_.end()) {
    row = int(same - rows_.begin());
    (*same)[kQty] = Format(Number((*same)[kQty], 1) + 1);
  } else {
    row = int(rows_.size()) - 1;
    rows_.back() = {type, model, "1", price, ""};
    rows_.emplace_back();
  }
  Recompute();
  return row;
}

void Basket::SetCell(int row, int col, const std::string& text) {
  if (row < 0 || row >= int(rows_.size()) || col < 0 || col >= kColumns) return;
  rows_[std::size_t(row)][std::size_t(col)] = text;
  if (!Blank(rows_.back())) rows_.emplace_back();
  Recompute();
}

void Basket::Delete(int row) {
  if (row < 0 || row >= int(rows_.size())) return;
  if (row == int(rows_.size()) - 1)
    rows_.back() = {};
  else
    rows_.erase(rows_.begin() + row);
  Recompute();
}

void Basket::Recompute() {
  total_ = 0;
  for (Row& r : rows_) {
    if (r[kPrice].empty()) {
      r[kAmount].clear();
      continue;
    }
    const double amount = Number(r[kQty], 1) * Number(r[kPrice], 0);
    r[kAmount] = Format(amount);
    total_ += amount;
  }
}

std::string Basket::TotalText() const { return Format(total_); }

}  // namespace coolsel
