/*
 * Describes the test types to the reflection layer, so that JSON can set their fields and call
 * their methods by name. The four components are also registered as types that a template can
 * name. Reward is described but not registered, because it only occurs as a value inside
 * Everything.
 */
#include "tests/platform/content/ContentFixture.hpp"

void Recorder::Reflect(TypeBuilder<Recorder>& t) {
  // The error for an unknown method lists these names in this order, and TemplateTest compares
  // that text exactly.
  t.Method("Ping", &Recorder::Ping)
      .Method("Flag", &Recorder::Flag)
      .Method("Count", &Recorder::Count)
      .Method("Speed", &Recorder::Speed)
      .Method("Label", &Recorder::Label)
      .Method("Fail", &Recorder::Fail);
}
REGISTER_COMPONENT(Recorder)

void Marker::Reflect(TypeBuilder<Marker>& t) {
  t.Field("value", &Marker::value).Method("Bump", &Marker::Bump);
}
REGISTER_COMPONENT(Marker)

void SpecialMarker::Reflect(TypeBuilder<SpecialMarker>& t) {
  // Base brings in "value" and "Bump", so a SpecialMarker in JSON can set value next to extra.
  t.Base<Marker>().Field("extra", &SpecialMarker::extra);
}
REGISTER_COMPONENT(SpecialMarker)

void Reward::Reflect(StructBuilder<Reward>& s) {
  s.Field("stars", &Reward::stars)
      .Field("tags", &Reward::tags)
      .Field("door", &Reward::door)
      .Field("onComplete", &Reward::onComplete);
}

void Everything::Reflect(TypeBuilder<Everything>& t) {
  // The unknown-field error lists these names in order. The members filled by Awake are not
  // listed, so JSON cannot set them.
  t.Field("flag", &Everything::flag)
      .Field("count", &Everything::count)
      .Field("speed", &Everything::speed)
      .Field("precise", &Everything::precise)
      .Field("title", &Everything::title)
      .Field("shape", &Everything::shape)
      .Field("shapeByNumber", &Everything::shapeByNumber)
      .Field("offset", &Everything::offset)
      .Field("target", &Everything::target)
      .Field("tint", &Everything::tint)
      .Field("area", &Everything::area)
      .Field("steps", &Everything::steps)
      .Field("markers", &Everything::markers)
      .Field("tick", &Everything::tick)
      .Field("marker", &Everything::marker)
      .Field("reward", &Everything::reward)
      .Field("rewards", &Everything::rewards)
      .Field("notes", &Everything::notes)
      .Field("prefab", &Everything::prefab)
      .Field("onWin", &Everything::onWin)
      .Field("onSelect", &Everything::onSelect)
      .Field("onProgress", &Everything::onProgress);
}
REGISTER_COMPONENT(Everything)
