/*
 * Searches the embedded table from the start by exact name and takes the first match; on a miss
 * HasResource returns false and Resource throws.
 */
#include "Resources.h"

#include "EmbeddedResources.h"
#include "Exceptions.h"

bool HasResource(const std::string& name) {
  for (const TEmbeddedResource& r : EmbeddedResources())
    if (r.Name == name) return true;
  return false;
}

std::string_view Resource(const std::string& name) {
  for (const TEmbeddedResource& r : EmbeddedResources())
    if (r.Name == name) return r.Data;
  throw EFormDescriptionError("no resource named \"" + name + "\"");
}
