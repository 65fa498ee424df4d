#include "setup/setup_dialog.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>

#include "platform/crt/message_text.h"

namespace {

// The dialog's layout in dialog units (414 x 223), as pixels: 3/2 across, 13/8 down.
constexpr float kUnitX = 1.5f, kUnitY = 1.625f;
constexpr int kWidth = static_cast<int>(414 * kUnitX), kHeight = static_cast<int>(223 * kUnitY);

// After an input the dialog draws this many frames (ImGui settles a click or an opened list in
// them), then waits for the next input, drawing again at the latest after the wait.
constexpr int kFramesAfterInput = 3;
constexpr int kIdleWaitMs = 250;

struct Control {
  const char* text;
  float x, y, w, h;  // dialog units
};
constexpr Control kControls[] = {
    {"&Start", 294, 180, 106, 17},
    {"&Quit", 294, 200, 106, 14},
    {"Driver", 290, 6, 106, 8},
    {"Device", 290, 29, 106, 8},
    {"Resolution", 290, 53, 106, 8},
    {"Full Screen", 290, 79, 107, 10},
    {"(Must be Checked with Voodoo)", 301, 89, 102, 8},
    {"Fix somes Voodoo Problems", 290, 108, 104, 10},
    {"Loop Demo", 290, 119, 53, 10},
};
constexpr float kListWidth = 110;    // dialog units, all three lists
constexpr float kRightMargin = 407;  // dialog units: a check box's text may run up to here

const Control& Find(const std::string& text) {
  for (const Control& c : kControls)
    if (text == c.text) return c;
  return kControls[0];
}

ImVec2 At(float x, float y) { return ImVec2(x * kUnitX, y * kUnitY); }

// The text as it fits in width pixels: whole, or cut to end in "..." (*cut then true).
std::string Fitted(const std::string& text, float width, bool* cut) {
  *cut = ImGui::CalcTextSize(text.c_str()).x > width;
  if (!*cut) return text;
  std::string shown = text;
  while (!shown.empty() && ImGui::CalcTextSize((shown + "...").c_str()).x > width) shown.pop_back();
  return shown + "...";
}

// The whole text as a tooltip over the last item, when it was cut.
void WholeOnHover(bool cut, const std::string& text) {
  if (cut && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", text.c_str());
}

// A dotted rectangle around the last item, as Windows marks the focused control.
void DrawFocus() {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  a.x -= 2, a.y -= 2, b.x += 2, b.y += 2;
  const ImU32 color = IM_COL32(255, 255, 255, 255);
  for (float x = a.x; x < b.x; x += 2) {
    draw->AddRectFilled(ImVec2(x, a.y), ImVec2(x + 1, a.y + 1), color);
    draw->AddRectFilled(ImVec2(x, b.y - 1), ImVec2(x + 1, b.y), color);
  }
  for (float y = a.y; y < b.y; y += 2) {
    draw->AddRectFilled(ImVec2(a.x, y), ImVec2(a.x + 1, y + 1), color);
    draw->AddRectFilled(ImVec2(b.x - 1, y), ImVec2(b.x, y + 1), color);
  }
}

// Whether a window in this mode would be larger than the usable area of the driver's display.
bool LargerThanDesktop(int driver, const ModeInfo& mode) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(driver, &usable) != 0) return false;
  return mode.width > usable.w || mode.height > usable.h;
}

std::string ItemText(const SetupDialogState& state, DialogControl list, int index) {
  const SetupLists& lists = state.Lists();
  switch (list) {
    case DialogControl::kDriver: return lists.Drivers()[index].text;
    case DialogControl::kDevice: return lists.Devices()[index].text;
    default: {
      const auto& mode = lists.Modes()[index];
      return LargerThanDesktop(lists.SelectedDriver(), *mode.data) ? mode.text + "  larger than the screen" : mode.text;
    }
  }
}

}  // namespace

SetupDialog::SetupDialog(const DriverList& drivers, DialogPicture picture, const DialogPreset& preset)
    : state_(drivers, preset), picture_(std::move(picture)) {}

void SetupDialog::ControlCentre(const std::string& text, int* x, int* y) {
  const Control& c = Find(text);
  // Check boxes are clicked on their box, at the left end of the control.
  bool box = text == "Full Screen" || text == "Fix somes Voodoo Problems" || text == "Loop Demo";
  *x = static_cast<int>((box ? c.x + 5 : c.x + c.w / 2) * kUnitX);
  *y = static_cast<int>((c.y + c.h / 2) * kUnitY);
}

void SetupDialog::List(DialogControl control, const char* id, float x, float y, bool enabled) {
  ImGui::SetCursorPos(At(x, y));
  const float width = kListWidth * kUnitX;
  ImGui::SetNextItemWidth(width);
  const int selected = state_.Selected(control);
  const std::string whole = selected >= 0 ? ItemText(state_, control, selected) : "";
  const ImGuiStyle& style = ImGui::GetStyle();
  bool cut = false;
  const std::string preview = Fitted(whole, width - ImGui::GetFrameHeight() - 2 * style.FramePadding.x, &cut);
  // Opened from the keyboard: open ImGui's popup of this combo (its id is "##ComboPopup" under the combo's).
  if (state_.ListOpen(control)) {
    ImGui::PushID(id);
    if (!ImGui::IsPopupOpen("##ComboPopup")) ImGui::OpenPopup("##ComboPopup");
    ImGui::PopID();
  }
  if (!enabled) ImGui::BeginDisabled();
  const bool open = ImGui::BeginCombo(id, preview.c_str());
  if (!enabled) ImGui::EndDisabled();
  WholeOnHover(cut && !open, whole);
  if (state_.Focus() == control) DrawFocus();
  if (!open) {
    if (state_.ListOpen(control)) state_.CloseList(false);  // closed by a click elsewhere
    return;
  }
  if (!state_.ListOpen(control) && ImGui::IsWindowAppearing()) {  // opened by a click
    state_.SetFocus(control);
    state_.OpenList();
  }
  for (int i = 0; i < state_.ItemCount(control); ++i) {
    std::string label = ItemText(state_, control, i) + "##" + std::to_string(i);
    if (ImGui::Selectable(label.c_str(), i == state_.Highlighted())) {
      state_.Select(control, i);
      state_.CloseList(false);
    }
    if (i == state_.Highlighted() && ImGui::IsWindowAppearing()) ImGui::SetScrollHereY();
  }
  if (!state_.ListOpen(control)) ImGui::CloseCurrentPopup();  // chosen or dropped by a key
  ImGui::EndCombo();
}

void SetupDialog::CheckBox(DialogControl control, const char* label, bool* ticked) {
  const Control& c = Find(label);
  ImGui::SetCursorPos(At(c.x, c.y));
  const float box = ImGui::GetFrameHeight() + ImGui::GetStyle().ItemInnerSpacing.x;
  bool cut = false;
  std::string shown = Fitted(label, (kRightMargin - c.x) * kUnitX - box, &cut) + "###" + label;
  if (ImGui::Checkbox(shown.c_str(), ticked)) state_.SetFocus(control);
  WholeOnHover(cut, label);
  if (state_.Focus() == control) DrawFocus();
}

void SetupDialog::Button(DialogControl control, const char* text, bool* pressed) {
  const Control& c = Find(text);
  const std::string label = std::string(text + 1);  // "&Start" → "Start": the & marks the shortcut letter
  ImGui::SetCursorPos(At(c.x, c.y));
  if (ImGui::Button((label + "###" + text).c_str(), At(c.w, c.h))) {
    state_.SetFocus(control);
    *pressed = true;
  }
  // The shortcut letter, underlined where ImGui centred the label.
  ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  ImVec2 size = ImGui::CalcTextSize(label.c_str());
  float x = (a.x + b.x - size.x) / 2, y = (a.y + b.y + size.y) / 2;
  float letter = ImGui::CalcTextSize(label.c_str(), label.c_str() + 1).x;
  ImGui::GetWindowDrawList()->AddLine(ImVec2(x, y), ImVec2(x + letter, y), ImGui::GetColorU32(ImGuiCol_Text));
  if (state_.Focus() == control) DrawFocus();
}

void SetupDialog::Draw(void* picture, bool* start, bool* quit) {
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(static_cast<float>(kWidth), static_cast<float>(kHeight)));
  ImGui::Begin("setup", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBringToFrontOnFocus);
  if (picture) {
    ImGui::SetCursorPos(At(7, 7));
    ImGui::Image(picture, At(271, 207));
  }
  auto text = [](const char* label) {
    const Control& c = Find(label);
    ImGui::SetCursorPos(At(c.x, c.y - 1));
    ImGui::TextUnformatted(label);
  };
  text("Driver");
  List(DialogControl::kDriver, "##driver", 289, 14, true);
  text("Device");
  List(DialogControl::kDevice, "##device", 290, 37, SetupDialogState::Enabled(DialogControl::kDevice));
  text("Resolution");
  List(DialogControl::kResolution, "##mode", 290, 61, true);
  CheckBox(DialogControl::kFullScreen, "Full Screen", &state_.fullScreen);
  {
    const Control& c = Find("(Must be Checked with Voodoo)");
    float w = ImGui::CalcTextSize(c.text).x;
    ImGui::SetCursorPos(ImVec2((c.x + c.w / 2) * kUnitX - w / 2, (c.y + 1) * kUnitY));
    ImGui::TextDisabled("%s", c.text);
  }
  CheckBox(DialogControl::kFixVoodoo, "Fix somes Voodoo Problems", &state_.fixVoodoo);
  CheckBox(DialogControl::kLoop, "Loop Demo", &state_.loop);
  if (!problem_.empty()) {
    ImGui::SetCursorPos(At(290, 134));
    ImGui::PushTextWrapPos(At(404, 0).x);
    ImGui::TextColored(ImVec4(1.0f, 0.55f, 0.35f, 1.0f), "%s", problem_.c_str());
    ImGui::PopTextWrapPos();
  }
  Button(DialogControl::kStart, "&Start", start);
  Button(DialogControl::kQuit, "&Quit", quit);
  ImGui::End();
}

bool SetupDialog::Run(const std::string& caption, SetupChoice* choice, const std::function<void(int)>& onFrame) {
  SDL_Window* window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                        kHeight, SDL_WINDOW_SHOWN);
  if (window == nullptr) ThrowMessageText("Can't open the setup dialog's window (%s)", SDL_GetError());
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    std::string why = SDL_GetError();
    SDL_DestroyWindow(window);
    ThrowMessageText("Can't draw the setup dialog's window (%s)", why.c_str());
  }
  SDL_Texture* picture = nullptr;
  if (renderer && !picture_.rgb.empty()) {
    picture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STATIC, picture_.width, picture_.height);
    if (picture) SDL_UpdateTexture(picture, nullptr, picture_.rgb.data(), picture_.width * 3);
  }

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the program writes nothing to disk
  io.LogFilename = nullptr;
  // A proportional face keeps the long labels inside the right column; without it ImGui's own.
  const char* face = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (SDL_RWops* probe = SDL_RWFromFile(face, "rb")) {
    SDL_RWclose(probe);
    io.Fonts->AddFontFromFileTTF(face, 12.0f);
  }
  ImGui::StyleColorsDark();
  ImGuiStyle& style = ImGui::GetStyle();
  style.WindowRounding = 0;
  style.Colors[ImGuiCol_WindowBg] = ImVec4(0.06f, 0.05f, 0.09f, 1.0f);
  ImGui_ImplSDL2_InitForSDLRenderer(window);
  ImGui_ImplSDLRenderer_Init(renderer);

  int result = -1;  // 1 Start, 0 Quit
  for (int frame = 0, quiet = 0; result < 0; ++frame) {
    if (onFrame) onFrame(frame);
    bool start = false, quit = false, input = false;
    // The keyboard is the dialog's own (SetupDialogState); ImGui sees the mouse and the window.
    auto take = [&](const SDL_Event& e) {
      input = true;
      if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) quit = true;
      if (e.type == SDL_KEYDOWN) {
        DialogOutcome outcome = state_.Key(e.key.keysym.sym, e.key.keysym.mod);
        start |= outcome == DialogOutcome::kStart;
        quit |= outcome == DialogOutcome::kQuit;
      }
      if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP && e.type != SDL_TEXTINPUT) ImGui_ImplSDL2_ProcessEvent(&e);
    };
    SDL_Event e;
    if (quiet >= kFramesAfterInput && SDL_WaitEventTimeout(&e, kIdleWaitMs)) take(e);
    while (SDL_PollEvent(&e)) take(e);
    quiet = input ? 0 : quiet + 1;
    if (quiet > kFramesAfterInput) continue;  // nothing came: nothing to draw

    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    Draw(picture, &start, &quit);
    ImGui::Render();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    SDL_RenderPresent(renderer);

    if (quit) {
      result = 0;
    } else if (start) {
      problem_ = state_.Lists().Missing();
      if (problem_.empty()) {
        *choice = state_.Lists().Choose(state_.fullScreen, state_.loop, state_.fixVoodoo);
        result = 1;
      }
    }
  }

  ImGui_ImplSDLRenderer_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  if (picture) SDL_DestroyTexture(picture);
  if (renderer) SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  return result == 1;
}
