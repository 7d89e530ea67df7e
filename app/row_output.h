// The rows of a search without a window, as the command line hands them on: CSV as the window's
// export writes it, or JSON lines.
#pragma once

#include <string>
#include <vector>

#include "app/headless_controls.h"

namespace app {

// The bytes of search::ResultCsv: a byte-order mark, the header row 序号,标题,链接, one row a result.
std::string RowsAsCsv(const std::vector<HeadlessControls::Row>& rows);

// One line a row, in UTF-8: {"n":1,"title":"…","link":"…","page":1}, n counting the rows from 1 and
// page naming the result page the row came from.
std::string RowsAsJsonLines(const std::vector<HeadlessControls::Row>& rows);

}  // namespace app
