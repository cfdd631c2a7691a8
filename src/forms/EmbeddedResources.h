#pragma once

#include <span>
#include <string_view>

// Filled in at build time from the files of resources/ (see
// cmake/EmbedResources.cmake); each program or test links its own set.
struct TEmbeddedResource {
  std::string_view Name;
  std::string_view Data;
};

std::span<const TEmbeddedResource> EmbeddedResources();
