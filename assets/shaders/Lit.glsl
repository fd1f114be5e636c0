// Lit: colour x main texture, one directional light plus ambient. Opaque, alpha 1.
#pragma default _MainTex_ST 1.0 1.0 0.0 0.0
#pragma default _Color 1.0 1.0 1.0 1.0
#ifdef VERTEX
in vec3 in_Position;
in vec3 in_Normal;
in vec2 in_UV;
in vec4 in_Color;
uniform mat4 _ObjectToWorld;
uniform mat3 _NormalMatrix;
uniform mat4 _MatrixVP;
uniform vec4 _MainTex_ST;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    v_Normal = _NormalMatrix * in_Normal;
    v_UV = in_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = in_Color;
    gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_Position, 1.0));
}
#endif
#ifdef FRAGMENT
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec3 _LightDir;
uniform vec3 _LightColor;
uniform vec3 _AmbientColor;
out vec4 fragColor;
void main() {
    vec3 n = normalize(v_Normal);
    vec3 light = _AmbientColor + _LightColor * max(dot(n, _LightDir), 0.0);
    vec3 rgb = _Color.rgb * texture(_MainTex, v_UV).rgb * v_Color.rgb * light;
    fragColor = vec4(rgb, 1.0);
}
#endif
