#include "engine/render/ui_pass.h"

#include "engine/render/gl.h"

namespace dusk::render {

void beginUiPass(const UiProgram& ui, int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui.program);
    glUniform2f(ui.screen, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(ui.tex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(ui.vao);
}

void fillUiRect(const UiProgram& ui, float x, float y, float w, float h, const Color& c) {
    glUniform1i(ui.textured, 0);
    glUniform4f(ui.rect, x, y, w, h);
    glUniform4f(ui.color, c.r, c.g, c.b, c.a);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace dusk::render
