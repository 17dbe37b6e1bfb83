/*
 * Turns the JSON text of a skeleton into SkeletonData and looks up its bones and animations by
 * name. LoadAsset reads the text and FromText runs a fresh SkeletonParser on it. The parser
 * collects raw bones in file order, links and reorders them, then resolves draw order and
 * animations against the final list; raw_, finalIndex_ and leftOut_ carry the results from step to
 * step, so the steps can't be swapped. A bad document, bone list or root fails the load, while
 * smaller mistakes cost only the part they are in.
 */
#include "platform/skeleton/SkeletonData.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "platform/content/AssetBudget.hpp"
#include "platform/content/AuthoredValue.hpp"
#include "platform/content/ContentLibrary.hpp"
#include "platform/content/FieldCodec.hpp"
#include "platform/content/JsonDocument.hpp"
#include "platform/log/Log.hpp"

namespace {

const std::string kLeftOut = "; left out with the bones below it";

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A stream prints 0.5 as "0.5", where std::to_string would give "0.500000".
std::string Number(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// Reads the optional number `key` of `v` into `out`; a wrong one keeps `out` after its error line.
void ReadOptionalFloat(const AuthoredValue& v, std::string_view key, float& out) {
  if (auto member = v.Member(key)) member->ReadFloat(out);
}

// Members that are absent leave the pose's value as it was, so a file need only list what differs
// from the defaults.
void ReadPose(const AuthoredValue& v, BonePose& pose) {
  ReadOptionalFloat(v, "x", pose.x);
  ReadOptionalFloat(v, "y", pose.y);
  ReadOptionalFloat(v, "rotation", pose.rotation);
  ReadOptionalFloat(v, "scaleX", pose.scaleX);
  ReadOptionalFloat(v, "scaleY", pose.scaleY);
}

// Keys out of order, before 0 or otherwise broken are left out one by one.
template <typename V>
Timeline<V> ReadTimeline(const AuthoredValue& v) {
  Timeline<V> keys;
  if (!v.ExpectArray()) return keys;
  for (size_t i = 0; i < v.size(); ++i) {
    AuthoredValue key = v.Element(i);
    if (!key.ExpectObject()) continue;
    key.ReportUnknownMembers({"time", "value", "curve"}, "a key");
    auto time = key.Member("time");
    auto value = key.Member("value");
    // When both are missing, the message names "time".
    if (!time || !value) {
      key.Error(std::string("expected a member ") + (time ? "\"value\"" : "\"time\""));
      continue;
    }
    Keyframe<V> frame;
    if (!time->ReadFloat(frame.time)) continue;
    if (frame.time < 0) {
      time->Error("expected a time of 0 or more, got " + Number(frame.time));
      continue;
    }
    // Compares with the last key kept, not the last one listed: times 0, 2, 1, 1.5, 3 keep 0, 2
    // and 3. Kept times are thus strictly increasing, which LastTime relies on.
    if (!keys.empty() && frame.time <= keys.back().time) {
      time->Error("expected a time after " + Number(keys.back().time) + ", got " +
                  Number(frame.time));
      continue;
    }
    if (!FieldCodec<V>::Parse(*value, frame.value)) continue;
    if (auto curve = key.Member("curve")) {
      std::string name;
      if (!curve->ReadString(name)) continue;
      // "linear" sets nothing: like a missing "curve", it leaves the keyframe's default.
      if (name == "stepped") {
        frame.curve = Curve::Stepped;
      } else if (name != "linear") {
        curve->Error("expected \"linear\" or \"stepped\", got " + Quoted(name));
        continue;
      }
    }
    keys.push_back(std::move(frame));
  }
  return keys;
}

}  // namespace

// Reads a skeleton file. Bones may name parents further down the list, so bones are read first,
// then linked to their parents and ordered parents first; draw order and animations refer to the
// bones that were kept.
class SkeletonParser final : public LoadScope {
 public:
  SkeletonParser(ContentLibrary& library, std::string file)
      : library_(library), file_(std::move(file)) {}

  AssetLoad<SkeletonData> Parse(std::string_view text, std::string name) {
    std::string error;
    std::optional<nlohmann::json> parsed = ParseJsonDocument(text, file_, error);
    if (!parsed) return {nullptr, error};
    const nlohmann::json& document = *parsed;
    AuthoredValue root(document, *this);
    if (!document.is_object())
      return Fail("expected a JSON object at the root, got " + root.Describe());
    root.ReportUnknownMembers({"bones", "drawOrder", "animations"}, "a skeleton");
    data_->name_ = std::move(name);

    auto bones = root.Member("bones");
    if (!bones || !bones->IsArray() || bones->size() == 0)
      return Fail("/bones: expected an array of bones starting with the root, got " +
                  (!bones ? "nothing" : bones->IsArray() ? "an empty array" : bones->Describe()));
    // Checked before any bone is read, so an oversized list costs no further work.
    if (bones->size() > AssetBudget::kSkeletonBones)
      return Fail("/bones: expected at most " + std::to_string(AssetBudget::kSkeletonBones) +
                  " bones, got " + std::to_string(bones->size()));
    // A bone that fails still takes an empty slot, so an index in raw_ is also the position in the
    // file that BonePointer reports.
    for (size_t i = 0; i < bones->size(); ++i) raw_.push_back(ReadBone(bones->Element(i), i == 0));
    // Slot 0 must be filled: LinkParents takes it as the end of every good parent chain, and
    // OrderBones stops its climb there.
    if (!raw_.front()) return Fail("/bones/0: the root bone did not load");
    LinkParents();
    OrderBones();

    // Draw order goes before animations because it fills in each bone's attachment index, which
    // decides whether a colour timeline is accepted.
    auto drawOrder = root.Member("drawOrder");
    ReadDrawOrder(drawOrder ? &*drawOrder : nullptr);
    if (auto animations = root.Member("animations")) ReadAnimations(*animations);
    // Moving data_ out leaves the parser without a result object, so one parser serves one Parse.
    return {std::move(data_), {}};
  }

  const std::string& file() const override { return file_; }
  ContentLibrary& library() const override { return library_; }
  // Values read through this scope can't refer to objects, so the lookup fails with a reason
  // whatever the name.
  std::optional<int> FindObject(std::string_view, std::string& why) const override {
    why = "a skeleton has no objects";
    return std::nullopt;
  }
  bool ObjectHas(int, const std::function<bool(const ComponentType&)>&) const override {
    return false;
  }

 private:
  // A bone as the file gives it, with its parent still a name. The attachment stays here until
  // ReadDrawOrder gives it a place.
  struct RawBone {
    BoneData bone;
    std::string parentName;
    std::optional<AttachmentData> attachment;
    size_t parent = 0;  // index in raw_, once linked
  };

  AssetLoad<SkeletonData> Fail(const std::string& message) const {
    return {nullptr, file_ + ": " + message};
  }
  void ErrorAt(const std::string& pointer, std::string_view message) const {
    Log::Error(file_ + ": " + pointer + ": " + std::string(message));
  }
  static std::string BonePointer(size_t index) { return "/bones/" + std::to_string(index); }

  // Empty means the bone is dropped. Once the name is known, a drop also records it in leftOut_,
  // so that children and animations naming the bone don't add error lines of their own.
  std::optional<RawBone> ReadBone(const AuthoredValue& v, bool isRoot) {
    if (!v.ExpectObject()) return std::nullopt;
    v.ReportUnknownMembers(
        {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "attachment"}, "a bone");
    RawBone raw;
    auto name = v.Member("name");
    if (!name) {
      v.Error("expected a member \"name\"" + kLeftOut);
      return std::nullopt;
    }
    if (!name->ReadString(raw.bone.name)) return std::nullopt;
    if (raw.bone.name.empty()) {
      name->Error("expected a bone name, got an empty string" + kLeftOut);
      return std::nullopt;
    }
    auto parent = v.Member("parent");
    // A parent on the root is reported but doesn't drop it; parentName stays empty.
    if (isRoot && parent) {
      parent->Error("the first bone is the root and has no parent; the parent is ignored");
    } else if (!isRoot) {
      if (!parent) {
        v.Error("expected a member \"parent\": only the first bone is the root" +
                kLeftOut);
        leftOut_.insert(raw.bone.name);
        return std::nullopt;
      }
      if (!parent->ReadString(raw.parentName)) {
        leftOut_.insert(raw.bone.name);
        return std::nullopt;
      }
    }
    ReadPose(v, raw.bone.setup);
    // A broken attachment costs only the attachment; the bone and its children stay.
    if (auto attachment = v.Member("attachment")) raw.attachment = ReadAttachment(*attachment);
    return raw;
  }

  std::optional<AttachmentData> ReadAttachment(const AuthoredValue& v) {
    if (!v.ExpectObject()) return std::nullopt;
    v.ReportUnknownMembers({"sprite", "x", "y", "rotation", "scaleX", "scaleY", "color"},
                           "an attachment");
    AttachmentData a;
    auto sprite = v.Member("sprite");
    if (!sprite) {
      v.Error("expected a member \"sprite\"; the bone has no attachment");
      return std::nullopt;
    }
    if (!sprite->ReadString(a.sprite)) return std::nullopt;
    ReadPose(v, a.offset);
    if (auto color = v.Member("color")) FieldCodec<Color>::Parse(*color, a.color);
    return a;
  }

  // Finds each bone's parent; a bone without a way up to the root is left out with one line.
  void LinkParents() {
    std::map<std::string, size_t, std::less<>> byName;
    for (size_t i = 0; i < raw_.size(); ++i) {
      if (!raw_[i]) continue;
      // The first bone with a name keeps it, so the root can't lose to a duplicate. The dropped
      // one isn't put in leftOut_, because its name still refers to a kept bone.
      if (byName.emplace(raw_[i]->bone.name, i).second) continue;
      ErrorAt(BonePointer(i) + "/name",
              "expected a bone name not used before, got " + Quoted(raw_[i]->bone.name) +
                  kLeftOut);
      raw_[i].reset();
    }
    // What is known about a bone's way up: not settled yet, ends at the root, or ends nowhere.
    enum class Reach { Pending, Root, Never };
    std::vector<Reach> reach(raw_.size(), Reach::Pending);
    reach[0] = Reach::Root;
    for (size_t i = 0; i < raw_.size(); ++i)
      if (!raw_[i]) reach[i] = Reach::Never;

    // Climbs from each bone until it meets a settled one, then settles the whole path at once, so
    // no bone is climbed through twice. If bone 1 has parent 2 and bone 2 has the root, the first
    // climb settles both and the climb from 2 stops immediately.
    for (size_t start = 1; start < raw_.size(); ++start) {
      std::vector<size_t> path;
      size_t at = start;
      Reach result = Reach::Never;
      while (true) {
        // Has to come before raw_[at] is read: byName still lists bones that an earlier climb has
        // reset, and their Never ends the climb here.
        if (reach[at] != Reach::Pending) {
          result = reach[at];
          break;
        }
        // Only the part from the repeated bone on is the cycle. With path 4, 2, 3 and a return to
        // 2, the report names 2 and 3, while 4 is dropped below as hanging from them.
        if (auto seen = std::find(path.begin(), path.end(), at); seen != path.end()) {
          ReportCycle(std::vector<size_t>(seen, path.end()));
          break;
        }
        path.push_back(at);
        const std::string& parentName = raw_[at]->parentName;
        auto parent = byName.find(parentName);
        if (parent == byName.end()) {
          // A parent that was left out already has its line.
          if (!leftOut_.contains(parentName))
            ErrorAt(BonePointer(at) + "/parent", "unknown bone " + Quoted(parentName) + kLeftOut);
          break;
        }
        raw_[at]->parent = parent->second;
        at = parent->second;
      }
      // All bones on the path share its end, so they share the result.
      for (size_t p : path) {
        reach[p] = result;
        if (result == Reach::Never && raw_[p]) {
          leftOut_.insert(raw_[p]->bone.name);
          raw_[p].reset();
        }
      }
    }
  }

  // Starts the chain at the bone listed first in the file and closes it by repeating that bone:
  // members 3, 1, 2 print as the names of 1 -> 2 -> 3 -> 1. Must run before the members are reset,
  // as it reads their names.
  void ReportCycle(const std::vector<size_t>& members) {
    auto first = std::min_element(members.begin(), members.end());
    std::string chain;
    for (size_t k = 0; k <= members.size(); ++k) {
      size_t index = members[(static_cast<size_t>(first - members.begin()) + k) % members.size()];
      chain += (k ? " -> " : "") + Quoted(raw_[index]->bone.name);
    }
    ErrorAt(BonePointer(*first) + "/parent",
            "the parents go round in a cycle (" + chain + "); left out with the bones below them");
  }

  // Kept bones parents first, otherwise in file order.
  void OrderBones() {
    // -1 marks a bone without a place, either not reached yet or left out.
    finalIndex_.assign(raw_.size(), -1);
    for (size_t i = 0; i < raw_.size(); ++i) {
      if (!raw_[i]) continue;
      std::vector<size_t> pending;
      // Climbs to the nearest ancestor already placed, then places the path from the top down. For
      // root, hand (parent arm), arm (parent root), the climb from hand collects 1 and 2 and
      // places arm at 1 and hand at 2, so finalIndex_ ends as 0, 2, 1.
      for (size_t at = i; finalIndex_[at] < 0; at = raw_[at]->parent) {
        pending.push_back(at);
        // The root's own parent index is 0, so without this stop the climb would not end.
        if (at == 0) break;
      }
      for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        // Copied, not moved, because ReadDrawOrder still needs the name in raw_.
        BoneData bone = raw_[*it]->bone;
        bone.parent = *it == 0 ? -1 : finalIndex_[raw_[*it]->parent];
        finalIndex_[*it] = static_cast<int>(data_->bones_.size());
        data_->bones_.push_back(std::move(bone));
      }
    }
  }

  // The index of a kept bone; -1 after an error line unless the bone was left out with its own.
  int KeptBone(const AuthoredValue& where, const std::string& name) const {
    int index = data_->FindBone(name);
    if (index < 0 && !leftOut_.contains(name)) where.Error("unknown bone " + Quoted(name));
    return index;
  }

  // Listed bones first; a bone with an attachment that the list leaves out is drawn last.
  void ReadDrawOrder(const AuthoredValue* v) {
    // Without a usable list, attachments are drawn in file order and none is reported as missing.
    bool given = v && v->ExpectArray();
    std::vector<size_t> order;  // indices in raw_
    std::vector<bool> listed(raw_.size(), false);
    for (size_t i = 0; given && i < v->size(); ++i) {
      AuthoredValue entry = v->Element(i);
      std::string name;
      int bone = -1;
      if (!entry.ReadString(name) || (bone = KeptBone(entry, name)) < 0) continue;
      // Turns the final index back into the raw one, where the attachment is. The search succeeds
      // because each kept bone has its index in finalIndex_.
      auto raw = static_cast<size_t>(
          std::find(finalIndex_.begin(), finalIndex_.end(), bone) - finalIndex_.begin());
      if (!raw_[raw]->attachment) {
        entry.Error("the bone " + Quoted(name) + " has no attachment");
      } else if (listed[raw]) {
        entry.Error("the bone " + Quoted(name) + " is listed before");
      } else {
        listed[raw] = true;
        order.push_back(raw);
      }
    }
    for (size_t i = 0; i < raw_.size(); ++i) {
      if (!raw_[i] || !raw_[i]->attachment || listed[i]) continue;
      if (given)
        v->Error("expected every bone with an attachment, " + Quoted(raw_[i]->bone.name) +
                 " is missing; it is drawn last");
      order.push_back(i);
    }
    // Position in `order` becomes the attachment's index, and bone and attachment get each other's
    // index. If bones 1 and 2 have attachments and the list names only 2, then 2 gets attachment 0
    // and 1 gets attachment 1.
    for (size_t raw : order) {
      AttachmentData attachment = *raw_[raw]->attachment;
      attachment.bone = finalIndex_[raw];
      data_->bones_[static_cast<size_t>(attachment.bone)].attachment =
          static_cast<int>(data_->attachments_.size());
      data_->attachments_.push_back(std::move(attachment));
    }
  }

  void ReadAnimations(const AuthoredValue& v) {
    if (!v.ExpectObject()) return;
    // Returning from these callbacks skips one animation or one bone's timelines; the rest are
    // still read.
    v.ForEachMember([&](const std::string& name, const AuthoredValue& value) {
      if (!value.ExpectObject()) return;
      Animation animation;
      animation.name = name;
      value.ForEachMember([&](const std::string& boneName, const AuthoredValue& timelines) {
        int bone = KeptBone(timelines, boneName);
        if (bone < 0 || !timelines.ExpectObject()) return;
        timelines.ReportUnknownMembers({"translate", "rotate", "scale", "color"},
                                       "a bone's timelines");
        BoneTimelines read;
        // An index in the final bone order, which a Skeleton's bones follow too.
        read.bone = bone;
        if (auto t = timelines.Member("translate")) read.translate = ReadTimeline<Vector2>(*t);
        if (auto t = timelines.Member("rotate")) read.rotate = ReadTimeline<float>(*t);
        if (auto t = timelines.Member("scale")) read.scale = ReadTimeline<Vector2>(*t);
        if (auto t = timelines.Member("color")) {
          if (data_->bones_[static_cast<size_t>(bone)].attachment < 0)
            t->Error("the bone " + Quoted(boneName) + " has no attachment to colour");
          else
            read.color = ReadTimeline<Color>(*t);
        }
        // The duration is the latest key over all bones and timelines: last keys at 0.8 and 1.2
        // seconds make it at least 1.2.
        for (float end : {LastTime(read.translate), LastTime(read.rotate), LastTime(read.scale),
                          LastTime(read.color)})
          animation.duration = std::max(animation.duration, end);
        animation.bones.push_back(std::move(read));
      });
      data_->animations_.push_back(std::move(animation));
    });
  }

  // The last key is the latest since ReadTimeline keeps times increasing; an empty timeline counts
  // as 0 and so doesn't lengthen the animation.
  template <typename V>
  static float LastTime(const Timeline<V>& keys) {
    return keys.empty() ? 0 : keys.back().time;
  }

  ContentLibrary& library_;
  std::string file_;
  std::shared_ptr<SkeletonData> data_ = std::make_shared<SkeletonData>();
  std::vector<std::optional<RawBone>> raw_;  // as listed; empty where a bone was left out
  std::vector<int> finalIndex_;              // index in data_->bones_ of each kept raw bone
  // Names of bones already reported as dropped; later mentions of them stay silent.
  std::set<std::string, std::less<>> leftOut_;
};

AssetLoad<SkeletonData> SkeletonData::LoadAsset(ContentLibrary& library, std::string_view path) {
  ContentLibrary::TextFile file = library.ReadText(path, {".json"});
  if (!file.error.empty()) return {nullptr, file.error};
  return FromText(library, file.text, path);
}

// The path without its extension becomes the skeleton's name, and ".json" is added only for error
// lines: "rigs/hero" reports as "rigs/hero.json".
AssetLoad<SkeletonData> SkeletonData::FromText(ContentLibrary& library, std::string_view text,
                                               std::string_view path) {
  return SkeletonParser(library, std::string(path) + ".json").Parse(text, std::string(path));
}

// Also used while parsing, on the bones placed by OrderBones. Names there are unique, so the first
// match is the only one.
int SkeletonData::FindBone(std::string_view name) const {
  for (size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i].name == name) return static_cast<int>(i);
  return -1;
}

// The pointer leads into animations_, so whoever keeps it must keep this data alive too, as
// TrackEntry does.
const Animation* SkeletonData::FindAnimation(std::string_view name) const {
  for (const Animation& animation : animations_)
    if (animation.name == name) return &animation;
  return nullptr;
}
