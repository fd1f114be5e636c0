// UI: screen-space quads in pixels (origin bottom-left), texture x vertex colour, alpha blended.
// _ScreenParams.xy is the frame size; the UI draws with in_Position in pixels and z ignored.
#pragma blend alpha
#pragma zwrite off
#pragma default _AlphaTexture 0.0
#ifdef VERTEX
in vec3 in_Position;
in vec2 in_UV;
in vec4 in_Color;
uniform vec4 _ScreenParams;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    v_UV = in_UV;
    v_Color = in_Color;
    vec2 ndc = in_Position.xy / _ScreenParams.xy * 2.0 - 1.0;
    gl_Position = vec4(ndc, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
uniform float _AlphaTexture;  // 1: the texture's alpha is coverage and its colour is ignored (text)
out vec4 fragColor;
void main() {
    vec4 t = texture(_MainTex, v_UV);
    fragColor = _AlphaTexture > 0.5 ? vec4(v_Color.rgb, v_Color.a * t.a) : v_Color * t;
}
#endif
