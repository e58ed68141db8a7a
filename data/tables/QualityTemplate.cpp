/*
 * Fills a quality tier row.
 */
#include "data/tables/QualityTemplate.h"

#include "data/tables/StringTemplate.h"

void QualityTemplate::Read(TableRecord& record) {
  record.Reference("description", description, descriptionList);
  shopBg = record.Text("shopBg");
  talentBg = record.Text("talentBg");
  color = record.Colour("color");
  // The rank is a plain number, separate from the row's position in the table.
  level = record.Int("level", {0, 100});
}
