// Colouring: the fill colour floods the surface from the touched texture coordinate.
//   _Color       the surface's current colour (shown where the flood has not reached)
//   _FillColor   fresh paint at the advancing front
//   _FinalColor  the colour the paint settles into behind the front (the surface's colour once filled)
//   _Touch.xy    texture coordinate of the touched point
//   _Fill        flood progress: 0 shows _Color only, 1 covers the whole unit UV square with _FinalColor
//   _Occlu       0..1, how much the occlusion term (vertex colour red x _OcclusionMap) darkens the surface
// _MainTex multiplies the result (greyscale detail or outlines); lighting as in Lit. Opaque, alpha 1.
// tests/support/colouring.cpp holds the same arithmetic for CPU checks: keep the two in step.
#pragma default _Color 1.0 1.0 1.0 1.0
#pragma default _FillColor 1.0 1.0 1.0 1.0
#pragma default _FinalColor 1.0 1.0 1.0 1.0
#pragma default _Touch 0.0 0.0 0.0 0.0
#pragma default _Fill 0.0
#pragma default _Occlu 1.0
#ifdef VERTEX
in vec3 in_Position;
in vec3 in_Normal;
in vec2 in_UV;
in vec4 in_Color;
uniform mat4 _ObjectToWorld;
uniform mat3 _NormalMatrix;
uniform mat4 _MatrixVP;
out vec3 v_Normal;
out vec2 v_UV;
out float v_AO;
void main() {
    v_Normal = _NormalMatrix * in_Normal;
    v_UV = in_UV;
    v_AO = in_Color.r;
    gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_Position, 1.0));
}
#endif
#ifdef FRAGMENT
in vec3 v_Normal;
in vec2 v_UV;
in float v_AO;
uniform vec4 _Color;
uniform vec4 _FillColor;
uniform vec4 _FinalColor;
uniform vec4 _Touch;
uniform float _Fill;
uniform float _Occlu;
uniform sampler2D _MainTex;
uniform sampler2D _OcclusionMap;
uniform vec3 _LightDir;
uniform vec3 _LightColor;
uniform vec3 _AmbientColor;
out vec4 fragColor;
const float EDGE = 0.02;  // soft edge of the front
const float BAND = 0.25;  // width over which fresh paint settles
void main() {
    float fill = clamp(_Fill, 0.0, 1.0);
    float r = fill * (1.41421356 + BAND);
    float d = distance(v_UV, _Touch.xy);
    float inside = fill > 0.0 ? 1.0 - smoothstep(r - EDGE, r, d) : 0.0;
    float age = clamp((r - d) / BAND, 0.0, 1.0);
    vec3 paint = mix(_FillColor.rgb, _FinalColor.rgb, age);
    vec3 base = mix(_Color.rgb, paint, inside);
    float ao = v_AO * texture(_OcclusionMap, v_UV).r;
    float shade = mix(1.0, ao, clamp(_Occlu, 0.0, 1.0));
    vec3 n = normalize(v_Normal);
    vec3 light = _AmbientColor + _LightColor * max(dot(n, _LightDir), 0.0);
    fragColor = vec4(base * shade * texture(_MainTex, v_UV).rgb * light, 1.0);
}
#endif
