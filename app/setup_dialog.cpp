/*
 * Runs a modal window whose SDL renderer and Dear ImGui context live only as long as one Run call.
 * Each pass takes the waiting events, rebuilds the controls from the lists and flags, presents
 * them, and then acts on a Start. The control table gives the label positions and the click points
 * of ControlCentre, while Run places the boxes, combos and buttons with numbers of its own. Moving
 * one of those therefore means changing both places.
 */
#include "app/setup_dialog.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>

#include "platform/crt/message_text.h"

namespace {

// The dialog's layout in dialog units (414 x 223), as pixels: 3/2 across, 13/8 down.
constexpr float kUnitX = 1.5f, kUnitY = 1.625f;
// The casts cut fractions off: 414 x 1.5 is 621 exactly, 223 x 1.625 = 362.375 becomes 362.
constexpr int kWidth = static_cast<int>(414 * kUnitX), kHeight = static_cast<int>(223 * kUnitY);

// x and y are the top left corner; text is also the key that Find looks up.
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

// Compares the whole text, ampersand included. A text that is not in the table gets the first
// entry, so the reference is valid for any input.
const Control& Find(const std::string& text) {
  for (const Control& c : kControls)
    if (text == c.text) return c;
  return kControls[0];
}

// Converts positions and sizes alike from dialog units to pixels: At(290, 78) is (435, 126.75).
ImVec2 At(float x, float y) { return ImVec2(x * kUnitX, y * kUnitY); }

// "&Start" → "Start": the ampersand marks the Alt shortcut.
std::string Label(const char* text) {
  std::string s = text;
  if (!s.empty() && s[0] == '&') s.erase(0, 1);
  return s;
}

// Returns true only in the frame in which an item is clicked, and writes *picked only then. A
// negative selection shows an empty preview. Applying the pick is left to the caller.
template <typename T>
bool Combo(const char* id, const std::vector<SetupLists::Item<T>>& items, int selected, int* picked) {
  const char* preview = selected >= 0 ? items[selected].text.c_str() : "";
  bool changed = false;
  if (ImGui::BeginCombo(id, preview)) {
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
      // ImGui takes an item's identity from its label, so two equal texts would clash. The part
      // from "##" on counts for the identity but is not displayed.
      std::string label = items[i].text + "##" + std::to_string(i);
      if (ImGui::Selectable(label.c_str(), i == selected)) {
        *picked = i;
        changed = true;
      }
    }
    ImGui::EndCombo();
  }
  return changed;
}

}  // namespace

SetupDialog::SetupDialog(const DriverList& drivers, DialogPicture picture) : lists_(drivers), picture_(std::move(picture)) {}

// "&Start" gives (294 + 53) x 1.5 = 520.5, cut to 520, and (180 + 8.5) x 1.625 = 306.3, cut to
// 306. "Loop Demo" aims 5 units in from its left edge instead, at x 442.
void SetupDialog::ControlCentre(const std::string& text, int* x, int* y) {
  const Control& c = Find(text);
  // Check boxes are clicked on their box, at the left end of the control.
  bool box = text == "Full Screen" || text == "Fix somes Voodoo Problems" || text == "Loop Demo";
  *x = static_cast<int>((box ? c.x + 5 : c.x + c.w / 2) * kUnitX);
  *y = static_cast<int>((c.y + c.h / 2) * kUnitY);
}

bool SetupDialog::Run(const std::string& caption, SetupChoice* choice, const std::function<void(int)>& onFrame) {
  SDL_Window* window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                        SDL_WINDOW_SHOWN);
  if (window == nullptr) ThrowMessageText("Can't open the setup dialog's window (%s)", SDL_GetError());
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    // Copied before the window goes, since a later SDL call may replace the error text.
    std::string why = SDL_GetError();
    SDL_DestroyWindow(window);
    ThrowMessageText("Can't draw the setup dialog's window (%s)", why.c_str());
  }
  SDL_Texture* picture = nullptr;
  // The picture is optional: without pixels or a texture, the pointer stays null and the frame
  // loop skips the image.
  if (renderer && !picture_.rgb.empty()) {
    picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STATIC, picture_.width, picture_.height);
    if (picture) SDL_UpdateTexture(picture, nullptr, picture_.rgb.data(), picture_.width * 3);
  }

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the program writes nothing to disk
  io.LogFilename = nullptr;
  // A proportional face keeps the long labels inside the right column; without it ImGui's own.
  const char* face = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // ImGui's font loader asserts on a file it cannot open, so the file is tried first.
  if (SDL_RWops* probe = SDL_RWFromFile(face, "rb")) {
    SDL_RWclose(probe);
    io.Fonts->AddFontFromFileTTF(face, 13.0f);
  }
  ImGui::StyleColorsDark();
  ImGuiStyle& style = ImGui::GetStyle();
  style.WindowRounding = 0;
  style.Colors[ImGuiCol_WindowBg] = ImVec4(0.06f, 0.05f, 0.09f, 1.0f);
  ImGui_ImplSDL2_InitForSDLRenderer(window);
  ImGui_ImplSDLRenderer_Init(renderer);

  int result = -1;  // 1 Start, 0 Quit
  for (int frame = 0; result < 0; ++frame) {
    // Called ahead of the event poll, so events a test pushes here are handled in the same frame.
    if (onFrame) onFrame(frame);
    SDL_Event e;
    bool start = false;
    while (SDL_PollEvent(&e)) {
      ImGui_ImplSDL2_ProcessEvent(&e);
      if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) result = 0;
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) result = 0;
      if (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) start = true;
    }
    // Leaves before NewFrame, so no ImGui frame is left half built at shutdown.
    if (result >= 0) break;

    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // Set every frame, so that the ImGui window fills the SDL window exactly.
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
    auto place = [](float x, float y, float w) {
      ImGui::SetCursorPos(At(x, y));
      ImGui::SetNextItemWidth(w * kUnitX);
    };
    text("Driver");
    place(289, 14, 110);
    // Shared by the combos below; its value is used only right after a Combo has returned true and
    // so has just set it.
    int picked = -1;
    // Applied at once, so the device and mode lists below are read after the new driver is
    // selected, within the same frame.
    if (Combo("##driver", lists_.Drivers(), lists_.SelectedDriver(), &picked)) lists_.SelectDriver(picked);
    text("Device");
    place(290, 37, 110);
    // The device is displayed but cannot be changed, and the combo's result is dropped.
    ImGui::BeginDisabled();
    Combo("##device", lists_.Devices(), lists_.SelectedDevice(), &picked);
    ImGui::EndDisabled();
    text("Resolution");
    place(290, 61, 110);
    if (Combo("##mode", lists_.Modes(), lists_.SelectedMode(), &picked)) lists_.SelectMode(picked);
    ImGui::SetCursorPos(At(290, 78));
    ImGui::Checkbox("Full Screen", &fullScreen_);
    {
      const Control& c = Find("(Must be Checked with Voodoo)");
      // Centred by its measured width: the control's middle is (301 + 51) x 1.5 = 528, so a text
      // 180 pixels wide starts at 438.
      float w = ImGui::CalcTextSize(c.text).x;
      ImGui::SetCursorPos(ImVec2((c.x + c.w / 2) * kUnitX - w / 2, (c.y + 1) * kUnitY));
      ImGui::TextDisabled("%s", c.text);
    }
    ImGui::SetCursorPos(At(290, 106));
    ImGui::Checkbox("Fix somes Voodoo Problems", &fixVoodoo_);
    ImGui::SetCursorPos(At(290, 119));
    ImGui::Checkbox("Loop Demo", &loop_);
    if (!problem_.empty()) {
      ImGui::SetCursorPos(At(290, 134));
      // Long messages wrap at 404 x 1.5 = 606 pixels, inside the 621 of the window.
      ImGui::PushTextWrapPos(At(404, 0).x);
      ImGui::TextColored(ImVec4(1.0f, 0.55f, 0.35f, 1.0f), "%s", problem_.c_str());
      ImGui::PopTextWrapPos();
    }
    ImGui::SetCursorPos(At(294, 180));
    if (ImGui::Button(Label("&Start").c_str(), At(106, 17))) start = true;
    ImGui::SetCursorPos(At(294, 200));
    if (ImGui::Button(Label("&Quit").c_str(), At(106, 14))) result = 0;
    ImGui::End();
    ImGui::Render();

    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    SDL_RenderPresent(renderer);

    // A quit in the same frame wins over Start. When something is missing, result stays negative,
    // the loop goes on and the next frame shows the message.
    if (start && result < 0) {
      problem_ = lists_.Missing();
      if (problem_.empty()) {
        *choice = lists_.Choose(fullScreen_, loop_, fixVoodoo_);
        result = 1;
      }
    }
  }

  // Undone in reverse: the ImGui backends before their context, the texture before its renderer,
  // the renderer before its window.
  ImGui_ImplSDLRenderer_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  if (picture) SDL_DestroyTexture(picture);
  if (renderer) SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  return result == 1;
}
