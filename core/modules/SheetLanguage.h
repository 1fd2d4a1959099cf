// A printed sheet in another language: the sheets are built from the program's Russian texts, and
// this turns a finished sheet into the catalogue's language just before it is laid out.
//
// Contract: a Russian catalogue returns the sheet unchanged, byte for byte. Otherwise the title,
// the date label, the heading and every line's label are translated (Catalog::Translate, so
// labels composed with numbers keep them); a value is translated only when the catalogue holds
// its whole text, so model names and other data from the files stay as they are; a sheet without
// a letterhead of its own gets the letterhead of the language. Nothing here keeps state.
#pragma once

#include "modules/SheetLayout.h"
#include "shell/Catalog.h"

namespace coolsel {

Sheet SheetInLanguage(Sheet sheet, const Catalog& tr);

}  // namespace coolsel
