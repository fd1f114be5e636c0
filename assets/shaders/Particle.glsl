// Particle: texture x vertex colour x tint, alpha blended, no depth writes.
#pragma blend alpha
#pragma zwrite off
#pragma default _Color 1.0 1.0 1.0 1.0
#ifdef VERTEX
in vec3 in_Position;
in vec2 in_UV;
in vec4 in_Color;
uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    v_UV = in_UV;
    v_Color = in_Color;
    gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_Position, 1.0));
}
#endif
#ifdef FRAGMENT
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, v_UV) * v_Color * _Color;
}
#endif
