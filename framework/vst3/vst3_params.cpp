// The edit-controller half of a Vst3Plugin: the product's parameters in host order, with their
// ids, titles, units and step counts as the CLAP front gives them and the text forms of both
// directions. Processor and controller share one set of values, so a value set here is the one
// the next block plays.
#include <cmath>
#include <cstring>
#include <string>

#include "framework/params/param_text.h"
#include "framework/vst3/normalized.h"
#include "framework/vst3/utf16.h"
#include "framework/vst3/vst3_plugin.h"

namespace fw::vst3_front {
namespace {

// Longer than any text a parameter reads, shorter than any a host could not spare.
constexpr std::size_t kMaxTextUnits = 1024;

std::string_view without_leading_space(std::string_view unit) {
  while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
  return unit;
}

}  // namespace

vst3::int32 Vst3Plugin::getParameterCount() {
  return static_cast<vst3::int32>(params_.size());
}

vst3::tresult Vst3Plugin::getParameterInfo(vst3::int32 index, vst3::ParameterInfo& info) {
  if (index < 0 || static_cast<std::size_t>(index) >= params_.size()) {
    return vst3::kInvalidArgument;
  }
  const Param& param = *params_.entries()[static_cast<std::size_t>(index)].param;
  const ParamInfo& meta = param.info();
  info = vst3::ParameterInfo{};
  info.id = param.hash();
  copy_utf16(meta.name, info.title, 128);
  copy_utf16(meta.name, info.shortTitle, 128);
  copy_utf16(without_leading_space(meta.unit), info.units, 128);
  info.stepCount = meta.stepped() ? static_cast<vst3::int32>(meta.host_max()) : 0;
  info.defaultNormalizedValue = normalized_from_host(meta, param.to_host(meta.default_value));
  info.unitId = 0;
  info.flags = vst3::ParameterInfo::kCanAutomate;
  if (meta.kind == ParamKind::Enum) info.flags |= vst3::ParameterInfo::kIsList;
  if (meta.bypass) info.flags |= vst3::ParameterInfo::kIsBypass;
  return vst3::kResultOk;
}

vst3::tresult Vst3Plugin::getParamStringByValue(vst3::ParamID id, vst3::ParamValue normalized,
                                                vst3::String128 text) {
  const Param* param = params_.find(id);
  if (param == nullptr || text == nullptr || !std::isfinite(normalized)) return vst3::kResultFalse;
  try {
    copy_utf16(format_value(*param, host_from_normalized(param->info(), normalized)), text, 128);
    return vst3::kResultOk;
  } catch (...) {  // out of memory for the text: the host gets none
    return vst3::kResultFalse;
  }
}

vst3::tresult Vst3Plugin::getParamValueByString(vst3::ParamID id, vst3::TChar* text,
                                                vst3::ParamValue& normalized) {
  const Param* param = params_.find(id);
  if (param == nullptr || text == nullptr) return vst3::kResultFalse;
  try {
    const auto host = parse_value(*param, to_utf8(text, kMaxTextUnits));
    if (!host) return vst3::kResultFalse;
    normalized = normalized_from_host(param->info(), *host);
    return vst3::kResultOk;
  } catch (...) {  // out of memory for the text
    return vst3::kResultFalse;
  }
}

vst3::ParamValue Vst3Plugin::normalizedParamToPlain(vst3::ParamID id, vst3::ParamValue normalized) {
  const Param* param = params_.find(id);
  if (param == nullptr || std::isnan(normalized)) return 0.0;
  return param->from_host(host_from_normalized(param->info(), normalized));
}

vst3::ParamValue Vst3Plugin::plainParamToNormalized(vst3::ParamID id, vst3::ParamValue plain) {
  const Param* param = params_.find(id);
  if (param == nullptr || std::isnan(plain)) return 0.0;
  return normalized_from_host(param->info(), param->to_host(plain));
}

vst3::ParamValue Vst3Plugin::getParamNormalized(vst3::ParamID id) {
  const Param* param = params_.find(id);
  return param != nullptr ? normalized_from_host(param->info(), param->host_value()) : 0.0;
}

vst3::tresult Vst3Plugin::setParamNormalized(vst3::ParamID id, vst3::ParamValue value) {
  Param* param = params_.find(id);
  if (param == nullptr || !std::isfinite(value)) return vst3::kResultFalse;
  param->set_host_value(host_from_normalized(param->info(), value));
  return vst3::kResultOk;
}

vst3::tresult Vst3Plugin::setComponentHandler(vst3::IComponentHandler* handler) {
  if (handler == handler_) return vst3::kResultOk;
  if (handler != nullptr) handler->addRef();
  if (handler_ != nullptr) handler_->release();
  handler_ = handler;
  return vst3::kResultOk;
}

// A new view for each call: hosts open, close and open again, and the page's state lives in the
// delegate across them.
vst3::IPlugView* Vst3Plugin::createView(vst3::FIDString name) {
  const std::shared_ptr<EditorDelegate>& editor = core_.editor();
  if (!initialized() || editor == nullptr || name == nullptr ||
      std::strcmp(name, vst3::kEditor) != 0) {
    return nullptr;
  }
  try {
    return new Vst3View(*this, *editor);
  } catch (...) {  // out of memory: no editor
    return nullptr;
  }
}

}  // namespace fw::vst3_front
