/*
 * Reads the row's one named column into its text.
 */
#include "data/tables/StringTemplate.h"

void StringTemplate::Read(TableRecord& record) {
  text = record.Text("text");
}
