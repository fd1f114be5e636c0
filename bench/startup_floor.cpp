// The floor of the game's start-up: an SDL window with a GL 3.3 core context that presents one frame and
// quits, opened the way the engine opens its display (a hidden window on the offscreen driver with
// --headless). bench/startup.py times it against `worbel-colors --first-frame`.
//
//   worbel_startup_floor [--headless] [--clear-only]
//
// The frame is cleared and, unless --clear-only, one flat-coloured triangle is drawn over it with the
// smallest program GL 3.3 core allows (no vertex buffers, constant colour). A cleared frame never runs
// a shader, and on a software rasteriser the first draw pays for setting up its shader compiler and
// compiling the vertex, setup and fragment code: a cost every program that draws anything pays in its
// first frame, so the fair floor pays it too. --clear-only keeps the bare cleared frame for comparison.
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstring>

namespace {

constexpr const char* kVertex =
    "#version 330 core\n"
    "void main() {\n"
    "    vec2 corner = vec2(float(gl_VertexID == 1), float(gl_VertexID == 2));\n"
    "    gl_Position = vec4(corner - 0.5, 0.0, 1.0);\n"
    "}\n";
constexpr const char* kFragment =
    "#version 330 core\n"
    "out vec4 color;\n"
    "void main() { color = vec4(0.9, 0.5, 0.2, 1.0); }\n";

GLuint Stage(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    return ok ? s : 0;
}

bool DrawTriangle() {
    const GLuint vs = Stage(GL_VERTEX_SHADER, kVertex), fs = Stage(GL_FRAGMENT_SHADER, kFragment);
    if (!vs || !fs) return false;
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) return false;
    GLuint vao = 0;  // core profile draws need a vertex array object, even an empty one
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false, clearOnly = false;
    for (int i = 1; i < argc; ++i) {
        headless = headless || std::strcmp(argv[i], "--headless") == 0;
        clearOnly = clearOnly || std::strcmp(argv[i], "--clear-only") == 0;
    }
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, headless ? "offscreen" : "", SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const Uint32 flags = SDL_WINDOW_OPENGL | (headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
    SDL_Window* window =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, flags);
    if (!window) return 1;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return 1;
    SDL_GL_MakeCurrent(window, context);
    glViewport(0, 0, 1280, 720);
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!clearOnly && !DrawTriangle()) return 1;
    SDL_GL_SwapWindow(window);
    glFinish();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
