#pragma once
// Asset kinds: the types a content path can be loaded as (templates, text assets, sprites, ...).
// A kind A provides
//
//   static constexpr std::string_view kAssetKind = "a template";   for messages
//   static AssetLoad<A> LoadAsset(ContentLibrary&, std::string_view path);
//
// and the library caches what it returns by kind and path.

#include <concepts>
#include <memory>
#include <string>
#include <string_view>

class ContentLibrary;

template <typename A>
struct AssetLoad {
  std::shared_ptr<const A> asset;
  std::string error;  // why there is no asset
};

template <typename A>
concept AssetKind = requires(ContentLibrary& library, std::string_view path) {
  { A::kAssetKind } -> std::convertible_to<std::string_view>;
  { A::LoadAsset(library, path) } -> std::same_as<AssetLoad<A>>;
};
