// What Explorer reads from quentro.exe without running it: the version
// information and the program icon.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr char Program[] = "quentro.exe";

// A missing resource and a failed read both come back as an empty vector, so the callers need a
// single check. The name carries no directory, so the program must lie where Windows' search finds
// it, such as the current directory.
std::vector<char> VersionInfo() {
  DWORD unused = 0;
  const DWORD size = GetFileVersionInfoSizeA(Program, &unused);
  std::vector<char> data(size);
  if (size == 0 || !GetFileVersionInfoA(Program, 0, size, data.data())) data.clear();
  return data;
}

TEST(VersionResource, NumbersAndTranslation) {
  std::vector<char> data = VersionInfo();
  ASSERT_FALSE(data.empty()) << "no version resource";
  // VerQueryValueA sets pointers into data instead of copying, so data has to outlive them.
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  // The file version is the project's, set by the build.
  EXPECT_EQ(fixed->dwFileVersionMS, (QUENTRO_VERSION_MAJOR << 16) | QUENTRO_VERSION_MINOR);
  EXPECT_EQ(fixed->dwFileVersionLS, (QUENTRO_VERSION_PATCH << 16) | QUENTRO_VERSION_TWEAK);
  // The high word is the major number and the low word the minor: 1.0, whatever the file version
  // is.
  EXPECT_EQ(fixed->dwProductVersionMS, (1u << 16) | 0u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);

  WORD* translation = nullptr;
  ASSERT_TRUE(VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                             &length));
  // The length is in bytes: one pair of WORDs, language and code page. A second translation would
  // make it 8.
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(translation[0], 0x0409);
  EXPECT_EQ(translation[1], 0x04E4);
}

TEST(VersionResource, EveryDescriptiveStringIsEmpty) {
  std::vector<char> data = VersionInfo();
  ASSERT_FALSE(data.empty());
  for (const char* name : {"CompanyName", "FileDescription", "FileVersion", "InternalName", "LegalCopyright",
                           "LegalTrademarks", "OriginalFilename", "ProductName", "ProductVersion", "Comments"}) {
    char* value = nullptr;
    UINT length = 0;
    // The block is named by the language and code page checked above, as eight hex digits: 0409
    // and 04E4.
    const std::string path = std::string("\\StringFileInfo\\040904E4\\") + name;
    ASSERT_TRUE(VerQueryValueA(data.data(), path.c_str(), reinterpret_cast<void**>(&value), &length)) << name;
    // The entry itself must exist, but a null value counts as empty and is kept away from strlen.
    EXPECT_EQ(value ? std::strlen(value) : 0u, 0u) << name;
  }
}

TEST(IconResource, MainIconIsOne32By32PictureOfSixteenOpaqueColours) {
  // Mapped as data, the program's resources can be read without any of its code running.
  const HMODULE module = LoadLibraryExA(Program, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_TRUE(module);
  const HRSRC group = FindResourceA(module, "MAINICON", MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
  ASSERT_TRUE(group) << "no MAINICON";
#pragma pack(push, 2)
  // The resource is packed to two bytes: entries start at offset 6 and take 14 bytes each. Default
  // alignment would start them at 8, and every field read would be wrong.
  struct GroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
  };
  struct Group {
    WORD reserved, type, count;
    GroupEntry entries[1];
  };
#pragma pack(pop)
  const auto* icons = static_cast<const Group*>(LockResource(LoadResource(module, group)));
  ASSERT_EQ(icons->count, 1);
  const GroupEntry& entry = icons->entries[0];
  EXPECT_EQ(entry.width, 32);
  EXPECT_EQ(entry.height, 32);
  EXPECT_EQ(entry.colours, 16);

  const HRSRC image = FindResourceA(module, MAKEINTRESOURCEA(entry.id), MAKEINTRESOURCEA(3));  // RT_ICON
  ASSERT_TRUE(image);
  const auto* bits = static_cast<const BYTE*>(LockResource(LoadResource(module, image)));
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(bits);
  EXPECT_EQ(header->biBitCount, 4);
  // After the header, the 16-colour palette and the 4-bit picture comes the
  // transparency mask: opaque is all zero.
  const BYTE* mask = bits + header->biSize + 16 * sizeof(RGBQUAD) + 32 * 32 / 2;
  // One bit a pixel: 32 pixels fill 4 bytes, so the rows need no padding, and 32 rows take 128.
  const DWORD maskBytes = 32 * 4;
  // Checked before the loop so that it reads the mask inside the resource. With a 40-byte header
  // the sum is 40 + 64 + 512 + 128 = 744.
  ASSERT_EQ(SizeofResource(module, image), header->biSize + 16 * sizeof(RGBQUAD) + 32 * 32 / 2 + maskBytes);
  bool opaque = true;
  for (DWORD i = 0; i < maskBytes; ++i) opaque = opaque && mask[i] == 0;
  EXPECT_TRUE(opaque);
  FreeLibrary(module);
}

}  // namespace
