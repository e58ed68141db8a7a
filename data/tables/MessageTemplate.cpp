/*
 * Fills a notification row, whose wording is a reference into StringTemplate.
 */
#include "data/tables/MessageTemplate.h"

#include "data/tables/StringTemplate.h"

void MessageTemplate::Read(TableRecord& record) {
  record.Reference("text", text, textList);
}
