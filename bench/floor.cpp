// The floor: what no SDL + OpenGL game can go below on this machine. It starts SDL video, makes a
// hidden 1024 x 768 GL 3.3 core window and either presents one cleared frame and quits
// (`floor startup`), or fills the screen with N textured, blended full-screen quads a frame and
// prints the median frame time in milliseconds (`floor fill N [frames [WxH]]`: a 256 x 256 texture,
// stretched, unless another size is given; 1024x768 samples it texel for pixel, as the game's
// backgrounds are).
//
// The data floor (`floor data LIST`) is what any start-up that loads our pictures must do: after
// the window, it reads the pictures named in LIST (one path a line) one after another, decodes
// each (JPEG with libjpeg-turbo, BMP with stb_image), uploads it as one RGBA8 texture, drops the
// decoded copy and presents one frame. `floor list STATE.json FOLDER` prints that list from a
// state the harness wrote for the program folder FOLDER, so the floor follows the data. Nothing of
// the game is linked in, so the figures are the machine's and the pictures', not our code's.
// With --stamp last, `startup` and `data` print the wall-clock time (seconds since the epoch) at
// which the frame was finished: the start-up to the first frame without the shutdown.
#include <GL/glcorearb.h>
#include <SDL.h>
#include <turbojpeg.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {

#define FLOOR_GL_FUNCS(X)                                      \
  X(PFNGLCLEARPROC, Clear)                                     \
  X(PFNGLCLEARCOLORPROC, ClearColor)                           \
  X(PFNGLVIEWPORTPROC, Viewport)                               \
  X(PFNGLENABLEPROC, Enable)                                   \
  X(PFNGLBLENDFUNCPROC, BlendFunc)                             \
  X(PFNGLREADPIXELSPROC, ReadPixels)                           \
  X(PFNGLGENTEXTURESPROC, GenTextures)                         \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                         \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                           \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                     \
  X(PFNGLCREATESHADERPROC, CreateShader)                       \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                       \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                     \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                     \
  X(PFNGLATTACHSHADERPROC, AttachShader)                       \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                         \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                           \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                 \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                 \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                           \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                           \
  X(PFNGLBUFFERDATAPROC, BufferData)                           \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)         \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                           \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)

#define FLOOR_DECLARE(type, name) type gl##name = nullptr;
FLOOR_GL_FUNCS(FLOOR_DECLARE)

bool LoadGl() {
  bool ok = true;
#define FLOOR_LOAD(type, name)                                          \
  gl##name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
  ok = ok && gl##name != nullptr;
  FLOOR_GL_FUNCS(FLOOR_LOAD)
  return ok;
}

int Fail(const char* what) {
  std::fprintf(stderr, "floor: %s: %s\n", what, SDL_GetError());
  return 1;
}

GLuint Shader(GLenum kind, const char* src) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  return s;
}

// N blended full-screen quads of a tw x th texture (256 x 256 unless told), frames times; the median
// frame in ms. A one-pixel read waits for the software rasteriser, as the game's frame benchmark does.
double Fill(SDL_Window* window, int quads, int frames, int tw = 256, int th = 256) {
  const char* vs =
      "#version 330 core\nlayout(location=0) in vec2 p;\nout vec2 uv;\n"
      "void main(){uv=p*0.5+0.5;gl_Position=vec4(p,0.0,1.0);}\n";
  const char* fs =
      "#version 330 core\nin vec2 uv;\nuniform sampler2D t;\nout vec4 c;\n"
      "void main(){c=texture(t,uv);}\n";
  GLuint prog = glCreateProgram();
  glAttachShader(prog, Shader(GL_VERTEX_SHADER, vs));
  glAttachShader(prog, Shader(GL_FRAGMENT_SHADER, fs));
  glLinkProgram(prog);
  glUseProgram(prog);

  std::vector<uint32_t> texels(static_cast<size_t>(tw) * static_cast<size_t>(th));
  for (size_t i = 0; i < texels.size(); ++i)
    texels[i] = 0x80000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tw, th, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());

  const float strip[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
  GLuint vao = 0, vbo = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof strip, strip, GL_STATIC_DRAW);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glEnableVertexAttribArray(0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  std::vector<double> ms;
  uint32_t pixel = 0;
  for (int f = 0; f < frames; ++f) {
    auto t0 = std::chrono::steady_clock::now();
    glClear(GL_COLOR_BUFFER_BIT);
    for (int q = 0; q < quads; ++q) glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    SDL_GL_SwapWindow(window);
    glReadPixels(0, 0, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, &pixel);
    auto t1 = std::chrono::steady_clock::now();
    if (f >= frames / 10) ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms.empty() ? 0 : ms[ms.size() / 2];
}

bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Every picture of the list, decoded and uploaded one after another; the textures stay until exit,
// as the game's do. False (with a line on stderr) when a picture cannot be read.
bool LoadPictures(const std::string& listFile, std::vector<GLuint>& textures) {
  std::ifstream list(listFile);
  if (!list) {
    std::fprintf(stderr, "floor: cannot read %s\n", listFile.c_str());
    return false;
  }
  tjhandle tj = tjInitDecompress();
  std::string path, bytes;
  std::vector<unsigned char> rgba;
  bool ok = tj != nullptr;
  while (ok && std::getline(list, path)) {
    if (path.empty()) continue;
    int w = 0, h = 0;
    unsigned char* stb = nullptr;
    const unsigned char* texels = nullptr;
    if (!ReadFile(path, bytes) || bytes.size() < 4) {
      ok = false;
    } else if (bytes[0] == 'B' && bytes[1] == 'M') {
      const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
      int comp = 0;
      stb = stbi_load_from_memory(data, static_cast<int>(bytes.size()), &w, &h, &comp, 4);
      texels = stb;
      ok = stb != nullptr;
    } else {
      const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
      int sub = 0, space = 0;
      const auto size = static_cast<unsigned long>(bytes.size());
      ok = tjDecompressHeader3(tj, data, size, &w, &h, &sub, &space) == 0;
      if (ok) {
        rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        ok = tjDecompress2(tj, data, size, rgba.data(), w, w * 4, h, TJPF_RGBA, 0) == 0 ||
             tjGetErrorCode(tj) == TJERR_WARNING;
        texels = rgba.data();
      }
    }
    if (!ok) {
      std::fprintf(stderr, "floor: cannot decode %s\n", path.c_str());
      break;
    }
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    textures.push_back(tex);
    if (stb) stbi_image_free(stb);
    // The decoded copy goes as soon as the driver holds the texture.
    std::vector<unsigned char>().swap(rgba);
  }
  if (tj) tjDestroy(tj);
  return ok;
}

// The pictures a harness state names, one path a line: the texture table's files in load order,
// which the state gives relative to the program folder (the empty entries and the intro's render
// target are no pictures).
int ListPictures(const std::string& stateFile, const std::string& folder) {
  std::ifstream in(stateFile);
  nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
  if (state.is_discarded() || !state.contains("textures") || !state["textures"].is_array()) {
    std::fprintf(stderr, "floor: %s holds no texture table\n", stateFile.c_str());
    return 2;
  }
  for (const auto& t : state["textures"]) {
    const std::string file = t.is_object() ? t.value("file", "") : "";
    if (file.empty() || file == "introLayer") continue;
    std::printf("%s%s\n", file[0] == '/' ? "" : folder.c_str(), file.c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool stamp = argc > 2 && std::string(argv[argc - 1]) == "--stamp";
  if (stamp) --argc;
  std::string mode = argc > 1 ? argv[1] : "startup";
  if (mode == "list" && argc > 3) return ListPictures(argv[2], argv[3]);
  if (mode != "startup" && mode != "fill" && !(mode == "data" && argc > 2)) {
    std::fprintf(stderr,
                 "usage: floor startup [--stamp] | floor fill QUADS [FRAMES [WxH]] | floor data LIST [--stamp] | "
                 "floor list STATE FOLDER\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("SDL_Init");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1024, 768,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) return Fail("SDL_CreateWindow");
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return Fail("SDL_GL_CreateContext");
  if (!LoadGl()) return Fail("GL entry points");
  SDL_GL_SetSwapInterval(0);
  glViewport(0, 0, 1024, 768);
  glClearColor(0, 0, 0, 1);

  int status = 0;
  std::vector<GLuint> textures;
  if (mode == "startup" || mode == "data") {
    if (mode == "data" && !LoadPictures(argv[2], textures)) status = 1;
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    uint32_t pixel = 0;
    glReadPixels(0, 0, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, &pixel);
    if (stamp) {
      const double now =
          std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
      std::printf("%.6f\n", now);
      std::fflush(stdout);
    }
  } else {
    int quads = argc > 2 ? std::atoi(argv[2]) : 3;
    int frames = argc > 3 ? std::atoi(argv[3]) : 300;
    int tw = 256, th = 256;
    if (argc > 4 && std::sscanf(argv[4], "%dx%d", &tw, &th) != 2) tw = 0;
    if (quads < 0 || frames < 1 || tw < 1 || th < 1 || tw > 4096 || th > 4096) {
      std::fprintf(stderr, "floor: QUADS >= 0, FRAMES >= 1, a texture of 1x1 to 4096x4096\n");
      status = 2;
    } else {
      std::printf("%.4f\n", Fill(window, quads, frames, tw, th));
    }
  }
  if (!textures.empty()) glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return status;
}
