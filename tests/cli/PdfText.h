// Reading a written sheet back: the text of a PDF as pdftotext (poppler-utils) lays it out, one
// entry a line with blanks and dots taken out (the dots between label and value and the spacing
// pdftotext puts between words do not count).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

bool HavePdfToText();
// The output of a shell command.
std::string ShellOutput(const std::string& cmd);
std::string Squeeze(const std::string& s);
std::vector<std::string> PdfTextLines(const std::filesystem::path& pdf);
// Index of the first line at or after `from` that starts with the label and ends with the value
// (a heading: is the label alone when `value` is empty and `heading` is set); -1 when none.
int FindPdfLine(const std::vector<std::string>& lines, std::size_t from, const std::string& label,
                const std::string& value, bool heading = false);

#include <gtest/gtest.h>

// A test of one family's sheet command ("condenser", "liqcooler", ...): skipped without pdftotext;
// `dir_` is a fresh folder for the PDFs, removed afterwards.
class SheetCommandTest : public ::testing::Test {
 protected:
  explicit SheetCommandTest(std::string family) : family_(std::move(family)) {}
  void SetUp() override;
  void TearDown() override;
  std::filesystem::path dir_;

 private:
  std::string family_;
};
