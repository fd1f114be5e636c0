// Unlit: colour x main texture, no lighting. Opaque, alpha 1.
#pragma default _MainTex_ST 1.0 1.0 0.0 0.0
#pragma default _Color 1.0 1.0 1.0 1.0
#ifdef VERTEX
in vec3 in_Position;
in vec2 in_UV;
uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;
uniform vec4 _MainTex_ST;
out vec2 v_UV;
void main() {
    v_UV = in_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_Position, 1.0));
}
#endif
#ifdef FRAGMENT
in vec2 v_UV;
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
    fragColor = vec4(_Color.rgb * texture(_MainTex, v_UV).rgb, 1.0);
}
#endif
