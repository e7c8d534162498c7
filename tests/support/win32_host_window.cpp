/*
 * Stands in for a plug-in host's window on Windows, so that tests can look at an embedded editor
 * and operate it. The editor is taken to be the topmost child of a borderless popup; its pixels
 * are read through OpenGL, while mouse and keyboard input goes through SendInput, as if from real
 * devices. That input only joins the system's queue, so a test has to run pump_until afterwards
 * for windows of its thread to receive it. Key presses that end up at the host window itself are
 * recorded until key_presses takes them.
 */
#include "tests/support/win32_host_window.h"

#include <GL/gl.h>
#include <tlhelp32.h>

#include <cmath>

namespace tessork_test {
namespace {

constexpr wchar_t kClass[] = L"tessork-test-host";

POINT screen_point(HWND parent, int x, int y) {
  POINT at{x, y};
  ClientToScreen(parent, &at);
  return at;
}

void send(INPUT input) {
  SendInput(1, &input, sizeof(INPUT));
}

INPUT mouse(DWORD flags, LONG dx = 0, LONG dy = 0) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = dx;
  input.mi.dy = dy;
  input.mi.dwFlags = flags;
  return input;
}

INPUT key(WORD virtual_key, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtual_key;
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  return input;
}

// Letters have the codes of their capitals, so 'g' is sent as 'G' (0x47) and, with no Shift, types
// a lower-case letter. Whatever is not listed, capitals included, becomes a space.
WORD virtual_key_of(char c) {
  if (c >= '0' && c <= '9') return static_cast<WORD>(c);
  if (c >= 'a' && c <= 'z') return static_cast<WORD>(c - 'a' + 'A');
  if (c == '.') return VK_OEM_PERIOD;
  if (c == '-') return VK_OEM_MINUS;
  return VK_SPACE;
}

}  // namespace

Win32HostWindow::Win32HostWindow(unsigned width, unsigned height) {
  WNDCLASSEXW c{};
  c.cbSize = sizeof(c);
  c.lpfnWndProc = &Win32HostWindow::procedure;
  c.hInstance = GetModuleHandleW(nullptr);
  c.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  c.lpszClassName = kClass;
  RegisterClassExW(&c);  // fails harmlessly once registered
  // A popup has no frame, so its client area is exactly width by height, with its corner at the
  // screen's origin. The last argument carries this object to procedure.
  window_ = CreateWindowExW(0, kClass, L"host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                            static_cast<int>(width), static_cast<int>(height), nullptr, nullptr,
                            GetModuleHandleW(nullptr), this);
  if (window_ == nullptr) return;
  // Keys reach only the foreground window's thread.
  SetForegroundWindow(window_);
  SetFocus(window_);
}

Win32HostWindow::~Win32HostWindow() {
  destroy();
}

// Can be called more than once, as the destructor calls it again. Windows destroys the children
// along with the window, and only the thread that created the window may do this.
void Win32HostWindow::destroy() {
  if (window_ == nullptr) return;
  DestroyWindow(window_);
  window_ = nullptr;
}

LRESULT CALLBACK Win32HostWindow::procedure(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam) {
  // Ties the window to its object while it is being created. A message that comes earlier finds a
  // null pointer below and gets the default handling.
  if (message == WM_NCCREATE) {
    auto* self =
        static_cast<Win32HostWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Win32HostWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Covers keys typed while the host has the focus and key messages a child passes up. Returning 0
  // also keeps system keys from their default action, such as Alt+F4 closing the window. A held
  // key is recorded again at each repeat.
  if (self != nullptr && (message == WM_KEYDOWN || message == WM_SYSKEYDOWN)) {
    self->key_presses_.push_back(static_cast<unsigned>(wparam));
    return 0;
  }
  // The last message a window gets; clearing the pointer here leaves no way back to an object that
  // may be about to go.
  if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  return DefWindowProcW(window, message, wparam, lparam);
}

std::vector<HWND> Win32HostWindow::children() const {
  std::vector<HWND> found;
  if (window_ == nullptr) return found;
  // Walks the direct children from the top of the Z order down, so front() is the topmost one.
  for (HWND child = GetWindow(window_, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    found.push_back(child);
  }
  return found;
}

std::optional<std::pair<unsigned, unsigned>> Win32HostWindow::child_size() const {
  const std::vector<HWND> all = children();
  RECT r{};
  if (all.empty() || GetClientRect(all.front(), &r) == FALSE) return std::nullopt;
  return std::pair<unsigned, unsigned>(static_cast<unsigned>(r.right - r.left),
                                       static_cast<unsigned>(r.bottom - r.top));
}

// Gives the topmost child's pixels row by row from the top left, or nothing when there is no child
// or the read fails.
std::vector<Rgb> Win32HostWindow::grab() const {
  const std::vector<HWND> all = children();
  const auto size = child_size();
  if (all.empty() || !size) return {};
  const auto [width, height] = *size;
  HDC dc = GetDC(all.front());  // the editor's own DC (CS_OWNDC), with its pixel format
  const HDC before_dc = wglGetCurrentDC();
  const HGLRC before = wglGetCurrentContext();
  // The back buffer belongs to the window and not to a context, so a temporary context can read it
  // while the editor's own GL state stays untouched.
  HGLRC reader = wglCreateContext(dc);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(width) * height * 4);
  bool read = false;
  if (reader != nullptr && wglMakeCurrent(dc, reader) != FALSE) {
    glReadBuffer(GL_BACK);
    // Rows are packed without padding, as the size of the byte buffer assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA,
                 GL_UNSIGNED_BYTE, bytes.data());
    read = glGetError() == GL_NO_ERROR;
  }
  // Whatever context was current comes back before the temporary one is deleted, so the caller's
  // GL calls carry on as before.
  wglMakeCurrent(before_dc, before);
  if (reader != nullptr) wglDeleteContext(reader);
  ReleaseDC(all.front(), dc);
  if (!read) return {};
  std::vector<Rgb> pixels(static_cast<std::size_t>(width) * height);
  for (unsigned y = 0; y < height; ++y) {
    // OpenGL's first row is the bottom one: at height 200, y = 0 takes row 199.
    const unsigned char* row = &bytes[static_cast<std::size_t>(height - 1 - y) * width * 4];
    for (unsigned x = 0; x < width; ++x) {
      pixels[static_cast<std::size_t>(y) * width + x] = {row[x * 4], row[x * 4 + 1],
                                                         row[x * 4 + 2]};
    }
  }
  return pixels;
}

// Reads the whole child for each call, so grab once when checking many points. The -1 colour marks
// a failed read or a point outside, and no grabbed channel, being 0..255, can equal it.
Rgb Win32HostWindow::pixel(int x, int y) const {
  const std::vector<Rgb> pixels = grab();
  const auto size = child_size();
  if (pixels.empty() || !size || x < 0 || y < 0 || x >= static_cast<int>(size->first) ||
      y >= static_cast<int>(size->second)) {
    return {-1, -1, -1};
  }
  return pixels[static_cast<std::size_t>(y) * size->first + static_cast<std::size_t>(x)];
}

std::vector<unsigned> Win32HostWindow::key_presses() {
  // Leaves the list empty, so the next call returns only newer presses.
  return std::exchange(key_presses_, {});
}

void Win32HostWindow::move(int x, int y) const {
  const POINT at = screen_point(window_, x, y);
  // Absolute coordinates run 0..65535 over the primary screen; rounded up, they land on the pixel.
  const double w = GetSystemMetrics(SM_CXSCREEN);
  const double h = GetSystemMetrics(SM_CYSCREEN);
  // On a screen 1920 wide, x = 100 gives 3413.3. Sent as 3414 it maps back to 100.02, pixel 100;
  // 3413 would map to 99.99, pixel 99.
  send(mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE,
             static_cast<LONG>(std::ceil(at.x * 65536.0 / w)),
             static_cast<LONG>(std::ceil(at.y * 65536.0 / h))));
}

// Acts wherever the pointer is, so move comes first; a move between press and release makes a
// drag.
void Win32HostWindow::press() const {
  send(mouse(MOUSEEVENTF_LEFTDOWN));
}

void Win32HostWindow::release() const {
  send(mouse(MOUSEEVENTF_LEFTUP));
}

void Win32HostWindow::click(int x, int y) const {
  move(x, y);
  press();
  release();
}

void Win32HostWindow::type(const std::string& text) const {
  std::vector<INPUT> inputs;
  for (const char c : text) {
    inputs.push_back(key(virtual_key_of(c), true));
    inputs.push_back(key(virtual_key_of(c), false));
  }
  // One call for the whole text keeps other input from slipping in between its keys.
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void Win32HostWindow::tap(WORD virtual_key) const {
  INPUT inputs[2] = {key(virtual_key, true), key(virtual_key, false)};
  SendInput(2, inputs, sizeof(INPUT));
}

// Each round empties the message queue, runs main_thread if there is one, and only then asks done,
// so done sees the effects of both. It is asked before the deadline is checked, so a condition met
// in the last round still counts.
bool pump_until(const std::function<void()>& main_thread, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (main_thread) main_thread();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // Wakes at once for new messages, and after 5 ms without any, so main_thread and done keep
    // being called while nothing arrives.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

int thread_count() {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  int count = 0;
  THREADENTRY32 entry{};
  // Thread32First fails unless the size is filled in.
  entry.dwSize = sizeof(entry);
  for (BOOL more = Thread32First(snapshot, &entry); more != FALSE;
       more = Thread32Next(snapshot, &entry)) {
    // The snapshot holds the threads of the whole system, whatever process id is passed, so they
    // are filtered by owner here.
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  }
  CloseHandle(snapshot);
  return count;
}

}  // namespace tessork_test
