/*
 * Fills a modifier row from its named columns; the description goes to both a single reference and
 * a list.
 */
#include "data/tables/AttributeUnitTemplate.h"

#include "data/tables/StringTemplate.h"

void AttributeUnitTemplate::Read(TableRecord& record) {
  type = record.Enum<AttributeType>("type");
  record.Reference("description", description, descriptionList);
  tag = record.Text("tag");
  algorithm = record.Enum<AlgorithmType>("algorithm");
  // Negative priorities are within bounds, so a modifier can be placed ahead of one left at 0.
  priority = record.Int("priority", {-1000, 1000});
}
