/*
 * Runs ImGui frames without a window or renderer by writing input straight into io. The
 * constructor prepares a context and its font atlas; input calls then set state that stays until
 * changed, and frame shows it to the page. click and tap are fixed sequences of those calls.
 */
#include "framework/editor/headless_frame.h"

#include "framework/editor/key_map.h"

namespace fw {

int headless_key_index(int key) {
  // Reads the current context's key map, so key_down and key_up call io() first. 'a' is 97, past
  // the ImGuiKey_ range, and stays 97.
  if (key >= 0 && key < ImGuiKey_COUNT) return ImGui::GetIO().KeyMap[key];
  return key;  // a Latin-1 character indexes itself
}

HeadlessFrame::HeadlessFrame(const Setup& setup, ImVec2 display) {
  IMGUI_CHECKVERSION();
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);  // CreateContext keeps another current context current
  ImGuiIO& io = ImGui::GetIO();
  // With no file name ImGui neither loads nor saves window state, so runs don't affect each other.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.DisplaySize = display;
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  io.ConfigDragClickToInputText = true;
  install_key_map(io);
  if (setup) setup(io);
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  // NewFrame needs a built atlas, and no renderer is here to ask for one; the pixels themselves go
  // unused.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  ImGui::SetCurrentContext(previous);
}

HeadlessFrame::~HeadlessFrame() {
  ImGui::DestroyContext(context_);
}

void HeadlessFrame::make_current() const {
  ImGui::SetCurrentContext(context_);
}

ImGuiIO& HeadlessFrame::io() {
  make_current();
  return ImGui::GetIO();
}

void HeadlessFrame::set_display(ImVec2 size) {
  io().DisplaySize = size;
}

void HeadlessFrame::move(ImVec2 pos) {
  io().MousePos = pos;
}

void HeadlessFrame::leave() {
  // ImGui reads this position as no mouse.
  io().MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
}

void HeadlessFrame::press(int button) {
  io().MouseDown[button] = true;
}

void HeadlessFrame::release(int button) {
  io().MouseDown[button] = false;
}

void HeadlessFrame::key_down(int key) {
  ImGuiIO& i = io();
  i.KeysDown[headless_key_index(key)] = true;
}

void HeadlessFrame::key_up(int key) {
  ImGuiIO& i = io();
  i.KeysDown[headless_key_index(key)] = false;
}

void HeadlessFrame::shift(bool down) {
  io().KeyShift = down;
}

void HeadlessFrame::frame(const Draw& draw, float seconds) {
  ImGuiIO& i = io();
  i.DeltaTime = seconds;
  ImGui::NewFrame();
  draw();
  ImGui::Render();
}

void HeadlessFrame::click(ImVec2 pos, const Draw& draw) {
  move(pos);
  // A button left down by an earlier call would make the press below no change, hence no click.
  release();
  frame(draw);
  press();
  frame(draw);
  release();
  frame(draw);
}

void HeadlessFrame::tap(int key, const Draw& draw) {
  key_down(key);
  frame(draw);
  key_up(key);
  frame(draw);
}

const ImDrawData& HeadlessFrame::draw_data() {
  make_current();
  return *ImGui::GetDrawData();
}

}  // namespace fw
