/*
 * Turns PNG bytes into a texture and a texture into PNG bytes, with files as a thin layer over
 * both. Decoding first runs cheap checks on the raw bytes (file size, declared picture size,
 * amount of image data), so that a hopeless picture is refused before stb allocates for it. The
 * checks build on each other: the second proves that the header is present, and the third reads
 * the header without testing for it again.
 */
#include "platform/render/PngFile.hpp"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/content/AssetBudget.hpp"

namespace PngFile {

void ClearDecodeFailure();  // where stb's state is, in StbImplementation.cpp

namespace {

std::shared_ptr<Texture> FromRgba(const unsigned char* rgba, int width, int height) {
  // The source rows lie close together, four bytes a pixel, while the target is addressed through
  // Row. The casts make the offsets size_t, wider than int products on 64-bit builds.
  auto texture = std::make_shared<Texture>(width, height);
  for (int y = 0; y < height; ++y)
    std::memcpy(texture->Row(y), rgba + static_cast<size_t>(y) * width * 4, static_cast<size_t>(width) * 4);
  return texture;
}

uint32_t BigEndian(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  // The caller must make sure that four bytes follow `at`. The cast to unsigned keeps bytes from
  // 0x80 up from being sign-extended over the others.
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The size the header declares, checked against the budget; empty when it fits.
std::string OverBudget(std::string_view bytes) {
  // Signature (8), then the IHDR chunk: length (4), type (4), width (4), height (4).
  constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  if (bytes.size() < 24 || bytes.substr(0, 8) != kSignature || bytes.substr(12, 4) != "IHDR")
    return "not a readable image: no PNG header";
  uint32_t width = BigEndian(bytes, 16), height = BigEndian(bytes, 20);
  // The sides are compared unsigned, so a declared width above 2^31 cannot pass as a negative
  // number, and the product is taken in 64 bits.
  if (width <= uint32_t(AssetBudget::kImageSide) && height <= uint32_t(AssetBudget::kImageSide) &&
      int64_t(width) * int64_t(height) <= AssetBudget::kImagePixels)
    return "";
  return "a picture of " + std::to_string(width) + " x " + std::to_string(height) +
         " pixels is larger than allowed (" + std::to_string(AssetBudget::kImageSide) +
         " on a side, " + std::to_string(AssetBudget::kImagePixels) + " pixels)";
}

// Deflate packs at most 1032 bytes into one: a picture whose image data is shorter than its
// pixels need at that rate is damaged, and is refused before its pixels are allocated.
std::string CannotHoldPixels(std::string_view bytes) {
  uint32_t width = BigEndian(bytes, 16), height = BigEndian(bytes, 20);
  // The header check guarantees 24 bytes, and these two lie just behind them.
  int depth = bytes.size() > 24 ? static_cast<unsigned char>(bytes[24]) : 0;
  int colour = bytes.size() > 25 ? static_cast<unsigned char>(bytes[25]) : -1;
  static constexpr int kChannels[] = {1, 0, 3, 1, 2, 0, 4};  // by colour type
  int channels = colour >= 0 && colour < 7 ? kChannels[colour] : 0;
  if (channels == 0 || depth == 0) return "";  // stb says what is wrong
  // A row is its packed bits rounded up to bytes, plus the filter byte PNG puts before it. 100 x
  // 100 in RGBA at 8 bits needs 401 * 100 = 40100 bytes, so 37 bytes of data (39208 with the
  // allowance of 1024) are refused and 38 (40240) pass.
  uint64_t rowBytes = (uint64_t(width) * uint64_t(channels) * uint64_t(depth) + 7) / 8 + 1;
  uint64_t data = 0;
  for (size_t at = 8; at + 8 <= bytes.size();) {
    uint64_t length = BigEndian(bytes, at);
    // A chunk counts for no more than the bytes that are there, whatever length it declares.
    if (bytes.substr(at + 4, 4) == "IDAT") data += std::min<uint64_t>(length, bytes.size() - at - 8);
    // Length, type and checksum take 12 bytes around the data.
    at += 12 + length;
  }
  if (data * 1032 + 1024 >= rowBytes * height) return "";
  return "not a readable image: " + std::to_string(data) + " bytes of image data cannot hold " +
         std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

}  // namespace

Loaded Load(const std::filesystem::path& file) {
  std::error_code ec;
  // The size is asked for first so that an oversized file is not read into memory. If it cannot be
  // had, opening the file decides.
  if (auto size = std::filesystem::file_size(file, ec); !ec)
    if (std::string refused = AssetBudget::FileTooLarge(size); !refused.empty()) return {nullptr, refused};
  std::ifstream in(file, std::ios::binary);
  if (!in) return {nullptr, "cannot read " + file.string()};
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  return Decode(bytes, file.stem().string());
}

Loaded Decode(std::string_view bytes, std::string name) {
  // Repeated here because bytes can also arrive without passing through Load.
  if (std::string refused = AssetBudget::FileTooLarge(bytes.size()); !refused.empty()) return {nullptr, refused};
  if (std::string refused = OverBudget(bytes); !refused.empty()) return {nullptr, refused};
  if (std::string refused = CannotHoldPixels(bytes); !refused.empty()) return {nullptr, refused};
  int width = 0, height = 0, channels = 0;
  // stb keeps its last failure reason. Without the reset, damage that sets none would be reported
  // with the reason of an earlier picture.
  ClearDecodeFailure();
  unsigned char* rgba = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (!rgba) {
    // stb gives no reason for some damage (a chunk cut short).
    const char* reason = stbi_failure_reason();
    return {nullptr, std::string("not a readable image: ") + (reason ? reason : "damaged PNG data")};
  }
  // The pixels are copied, so stb's buffer can be released at once.
  auto texture = FromRgba(rgba, width, height);
  stbi_image_free(rgba);
  texture->name = std::move(name);
  return {std::move(texture), {}};
}

bool Save(const Texture& texture, const std::filesystem::path& file, std::string& error) {
  // Encoding comes before opening, because "wb" empties an existing file and a failed encode
  // should leave it alone.
  std::string encoded = Encode(texture);
  if (encoded.empty()) {
    error = "cannot encode the pixels as PNG";
    return false;
  }
  FILE* out = std::fopen(file.string().c_str(), "wb");
  bool saved = out && std::fwrite(encoded.data(), 1, encoded.size(), out) == encoded.size();
  // Closing flushes the last buffered bytes, so a failure here is a failed write as well.
  if (out && std::fclose(out) != 0) saved = false;
  if (!saved) error = "cannot write " + file.string() + ": " + std::strerror(errno);
  return saved;
}

std::string Encode(const Texture& texture) {
  static_assert(sizeof(Color32) == 4, "pixels are handed over as RGBA bytes");
  std::string encoded;
  // stb passes the encoded string back as its context pointer; appending works however the output
  // is split into pieces.
  auto append = [](void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &encoded, texture.width(), texture.height(), 4, texture.pixels().data(),
                              texture.width() * 4))
    return {};
  return encoded;
}

}  // namespace PngFile
