// The vertex of a lit surface: its world position and normal, for the fragment stage's lighting.
#ifdef VERTEX
out vec3 v_normal;
out vec3 v_world;
// Sets v_world and v_normal; returns the vertex's clip position.
vec4 stillroomLitVertex() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = normalize(u_normalMatrix * a_normal);
    return u_proj * u_view * world;
}
#else
in vec3 v_normal;
in vec3 v_world;
#endif
