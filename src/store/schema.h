#pragma once

#include <string>
#include <string_view>

namespace wadorimina::store {

// The statements that create an empty data file (data/schema.sql).
extern const char* const kSchemaSql;

// The one statement of the schema that begins with start, up to its ';', so
// that a file made before it gets exactly what a new one has; "" when the
// schema has none.
std::string SchemaStatement(std::string_view start);

}  // namespace wadorimina::store
