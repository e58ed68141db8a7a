/*
 * Reads a badge's icon and colour, and its description as a reference to a text row.
 */
#include "data/tables/WeaponPropertyTemplate.h"

#include "data/tables/StringTemplate.h"

void WeaponPropertyTemplate::Read(TableRecord& record) {
  icon = record.Text("icon");
  color = record.Colour("color");
  record.Reference("description", description, descriptionList);
}
