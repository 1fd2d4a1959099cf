// The basket: merging by model, amounts and the total after every change, deleting rows.
#include <gtest/gtest.h>

#include "machines/Basket.h"

using namespace coolsel;

namespace {
using Row = Basket::Row;
const Row kEmpty{};
}  // namespace

TEST(Basket, AddMergesByModelAndKeepsOneEmptyLastRow) {
  Basket b(',');
  EXPECT_EQ(b.Rows(), std::vector<Row>{kEmpty});
  EXPECT_EQ(b.Add(kBasketTypeCondensing, "KCU 12", "1520,5"), 0);
  EXPECT_EQ(b.Add(kBasketTypeCondensing, "KCU 12", "1520,5"), 0);
  // The same unit with an option is another model at its own price.
  EXPECT_EQ(b.Add(kBasketTypeCondensing, "KCU 12 + кожух", "1600"), 1);
  EXPECT_EQ(b.Add(kBasketTypeReceiver, "", "5"), -1);
  EXPECT_EQ(b.Rows(), (std::vector<Row>{{kBasketTypeCondensing, "KCU 12", "2", "1520,5", "3041"},
                                        {kBasketTypeCondensing, "KCU 12 + кожух", "1", "1600", "1600"},
                                        kEmpty}));
  EXPECT_EQ(b.TotalText(), "4641");
}

TEST(Basket, CellEditsRecomputeAmountsAndTotal) {
  struct Case {
    const char* qty;
    const char* price;
    const char* amount;  // of the first row; the second stays 1 x 100
    double total;
  } cases[] = {
      {"3", "250", "750", 850},
      {"шт", "250", "250", 350},                                   // a quantity that is no number counts 1
      {"2", "по запросу", "0", 100},                               // a price that is no number counts 0
      {"2", "", "", 100},                                          // nothing priced: the amount stays empty
      {"3", "0.1", "0.30000000000000004", 100.30000000000000004},  // shortest exact text, no rounding
      {"1,5", "10", "15", 115},                                    // either decimal separator is read
  };
  for (const Case& c : cases) {
    Basket b('.');
    b.Add(kBasketTypeReceiver, "A", "1");
    b.Add(kBasketTypeReceiver, "B", "100");
    b.SetCell(0, Basket::kQty, c.qty);
    b.SetCell(0, Basket::kPrice, c.price);
    EXPECT_EQ(b.Rows()[0][Basket::kAmount], c.amount) << c.qty << " " << c.price;
    EXPECT_DOUBLE_EQ(b.Total(), c.total) << c.qty << " " << c.price;
    EXPECT_EQ(b.Rows().size(), 3u);
  }

  // A non-number quantity merged once more is 1 + 1.
  Basket m;
  m.Add(kBasketTypeReceiver, "A", "10");
  m.SetCell(0, Basket::kQty, "x");
  m.Add(kBasketTypeReceiver, "A", "10");
  EXPECT_EQ(m.Rows()[0][Basket::kQty], "2");

  // Typing into the empty last row makes it an item, and a new empty row follows.
  m.SetCell(1, Basket::kModel, "typed");
  m.SetCell(1, Basket::kPrice, "5");
  ASSERT_EQ(m.Rows().size(), 3u);
  EXPECT_EQ(m.Rows()[2], kEmpty);
  EXPECT_EQ(m.TotalText(), "25");
  m.SetCell(7, Basket::kQty, "9");  // out of range: nothing
  EXPECT_EQ(m.Rows().size(), 3u);
}

TEST(Basket, DeleteMovesRowsUpAndNeverLosesTheEmptyRow) {
  Basket b;
  b.Add(kBasketTypeReceiver, "A", "1");
  b.Add(kBasketTypeReceiver, "B", "10");
  b.Add(kBasketTypeReceiver, "C", "100");
  b.Delete(1);
  ASSERT_EQ(b.Rows().size(), 3u);
  EXPECT_EQ(b.Rows()[1][Basket::kModel], "C");
  EXPECT_EQ(b.TotalText(), "101");

  // The empty last row is only cleared, so the next unit cannot overwrite an item.
  b.Delete(2);
  EXPECT_EQ(b.Rows().size(), 3u);
  b.Add(kBasketTypeReceiver, "D", "1000");
  EXPECT_EQ(b.Rows()[1][Basket::kModel], "C");
  EXPECT_EQ(b.Rows()[2][Basket::kModel], "D");

  // Deleting everything leaves one empty row and a total of 0.
  for (int i = 0; i < 3; ++i) b.Delete(0);
  EXPECT_EQ(b.Rows(), std::vector<Row>{kEmpty});
  EXPECT_EQ(b.TotalText(), "0");
  b.Delete(0);
  b.Delete(-1);
  EXPECT_EQ(b.Rows(), std::vector<Row>{kEmpty});
}
