// Navigation in the browser build: the game's navigation calls (nav_recast.cpp)
// land here and are carried out by Recast and Detour from the npm packages
// @recast-navigation/core and @recast-navigation/wasm, a WebAssembly module of
// their own beside the game's. Loaded before main() runs; should it fail to
// load, navigation says so once and agents walk straight at their destinations.
//
// Meshes and backends are kept here by number; positions cross as float
// arrays in the game's memory.

Module['duskNav'] = (function () {
  let R = null;  // the core package, once initialised
  let failed = '';
  const meshes = {};
  const backends = {};
  let next = 1;

  const WALK = 1, DOOR = 2, DOOR_AREA = 1;

  function f32(ptr, n) { return HEAPF32.subarray(ptr >> 2, (ptr >> 2) + n); }
  function vec(ptr) { const a = f32(ptr, 3); return { x: a[0], y: a[1], z: a[2] }; }
  function put(ptr, i, v) { HEAPF32[(ptr >> 2) + i * 3] = v.x; HEAPF32[(ptr >> 2) + i * 3 + 1] = v.y; HEAPF32[(ptr >> 2) + i * 3 + 2] = v.z; }

  // The bake: the same steps, settings and door areas as the native one.
  function bake(vertsPtr, nverts, trisPtr, ntris, doorsPtr, ndoors, cs, radius, height, climb, slope) {
    const ch = cs * 0.5;
    const walkableHeight = Math.ceil(height / ch);
    const walkableClimb = Math.floor(climb / ch);
    const walkableRadius = Math.ceil(radius / cs);
    const maxEdgeLen = Math.trunc(12 / cs);
    const ctx = new R.RecastBuildContext(false);
    const verts = new R.FloatArray(); verts.copy(f32(vertsPtr, nverts * 3));
    const tris = new R.IntArray(); tris.copy(HEAP32.subarray(trisPtr >> 2, (trisPtr >> 2) + ntris * 3));
    const areas = new R.UnsignedCharArray(); areas.copy(new Uint8Array(ntris));
    const parts = [];
    const done = (id) => {
      parts.forEach((part) => part[0](part[1]));
      verts.destroy(); tris.destroy(); areas.destroy();
      return id;
    };
    const bounds = R.calcBounds(verts, nverts);
    const bmin = [0, 1, 2].map((i) => bounds.get_bmin(i));
    const bmax = [0, 1, 2].map((i) => bounds.get_bmax(i));
    bmax[1] += height;  // room above the highest surface for an agent on it
    const grid = R.calcGridSize(bmin, bmax, cs);
    const hf = R.allocHeightfield(); parts.push([R.freeHeightfield, hf]);
    if (!R.createHeightfield(ctx, hf, grid.width, grid.height, bmin, bmax, cs, ch)) return done(0);
    R.markWalkableTriangles(ctx, slope, verts, nverts, tris, ntris, areas);
    if (!R.rasterizeTriangles(ctx, verts, nverts, tris, areas, ntris, hf, walkableClimb)) return done(0);
    R.filterLowHangingWalkableObstacles(ctx, walkableClimb, hf);
    R.filterLedgeSpans(ctx, walkableHeight, walkableClimb, hf);
    R.filterWalkableLowHeightSpans(ctx, walkableHeight, hf);
    const chf = R.allocCompactHeightfield(); parts.push([R.freeCompactHeightfield, chf]);
    if (!R.buildCompactHeightfield(ctx, walkableHeight, walkableClimb, hf, chf)) return done(0);
    if (!R.erodeWalkableArea(ctx, walkableRadius, chf)) return done(0);
    const doors = [];
    for (let d = 0; d < ndoors; ++d) {
      const b = f32(doorsPtr + d * 24, 6);
      doors.push(b);
      // The floor under a leaf, widened by the agent's radius.
      R.markBoxArea(ctx, [b[0] - radius, b[1] - climb, b[2] - radius], [b[3] + radius, b[4], b[5] + radius], DOOR_AREA, chf);
    }
    if (!R.buildDistanceField(ctx, chf)) return done(0);
    if (!R.buildRegions(ctx, chf, 0, 8 * 8, 20 * 20)) return done(0);
    const cset = R.allocContourSet(); parts.push([R.freeContourSet, cset]);
    if (!R.buildContours(ctx, chf, 1.3, maxEdgeLen, cset)) return done(0);
    const pm = R.allocPolyMesh(); parts.push([R.freePolyMesh, pm]);
    if (!R.buildPolyMesh(ctx, cset, 6, pm)) return done(0);
    const dm = R.allocPolyMeshDetail(); parts.push([R.freePolyMeshDetail, dm]);
    if (!R.buildPolyMeshDetail(ctx, pm, chf, cs * 6, ch, dm)) return done(0);
    const npolys = pm.npolys();
    if (npolys === 0 || pm.nverts() >= 0xffff) return done(0);

    // Walkable polygons get the walk flag; a door's start closed and are
    // listed under the door whose widened box holds their centre.
    const doorPolygons = doors.map(() => []);
    const nvp = pm.nvp(), pbmin = pm.bmin(), pcs = pm.cs();
    for (let i = 0; i < npolys; ++i) {
      if (pm.areas(i) !== DOOR_AREA) { pm.setFlags(i, WALK); continue; }
      pm.setFlags(i, DOOR);
      let cx = 0, cz = 0, n = 0;
      for (let j = 0; j < nvp; ++j, ++n) {
        const v = pm.polys(i * nvp * 2 + j);
        if (v === 0xffff) break;
        cx += pbmin.x + pm.verts(v * 3) * pcs;
        cz += pbmin.z + pm.verts(v * 3 + 2) * pcs;
      }
      if (n) { cx /= n; cz /= n; }
      for (let d = 0; d < doors.length; ++d) {
        const b = doors[d];
        if (cx >= b[0] - radius && cx <= b[3] + radius && cz >= b[2] - radius && cz <= b[5] + radius) {
          doorPolygons[d].push(i);
          break;
        }
      }
    }

    const params = new R.NavMeshCreateParams();
    params.setPolyMeshCreateParams(pm);
    params.setPolyMeshDetailCreateParams(dm);
    params.setWalkableHeight(height);
    params.setWalkableRadius(radius);
    params.setWalkableClimb(climb);
    params.setCellSize(cs);
    params.setCellHeight(ch);
    params.setBuildBvTree(true);
    // Recast's polygons stand one cell height above the surface they were
    // cut from; nav_recast.cpp lowers what it reads by that much.
    const top = pm.bmax();
    params.setBoundsMin([pbmin.x, pbmin.y, pbmin.z]);
    params.setBoundsMax([top.x, top.y, top.z]);
    const made = R.createNavMeshData(params);
    if (!made.success) { made.navMeshData.destroy(); return done(0); }
    const id = next++;
    meshes[id] = { data: made.navMeshData.toTypedArray(), doorPolygons, polygons: npolys };
    made.navMeshData.destroy();
    return done(id);
  }

  // A backend: its own Detour mesh from the baked data (door flags are its
  // own), a query and a crowd.
  function makeBackend(maxAgents) {
    const id = next++;
    backends[id] = { maxAgents, nav: null, query: null, crowd: null, filter: null, base: 0, mesh: null };
    return id;
  }
  function release(b) {
    if (b.crowd) b.crowd.destroy();
    if (b.query) b.query.destroy();
    if (b.nav) b.nav.destroy();
    b.crowd = b.query = b.nav = b.mesh = null;
  }
  function setMesh(bid, mid) {
    const b = backends[bid];
    release(b);
    const m = meshes[mid];
    if (!m) return 0;
    const data = new R.UnsignedCharArray();
    data.copy(m.data);  // the mesh owns it from here
    const nav = new R.NavMesh();
    if (!nav.initSolo(data)) { nav.destroy(); return 0; }
    b.nav = nav;
    b.mesh = m;
    b.filter = new R.QueryFilter();
    b.filter.includeFlags = WALK;
    b.filter.excludeFlags = 0;
    b.query = new R.NavMeshQuery(nav, { maxNodes: 4096, defaultQueryFilter: b.filter });
    b.crowd = new R.Crowd(nav, { maxAgents: b.maxAgents, maxAgentRadius: 1 });
    const f = b.crowd.getFilter(0);
    f.includeFlags = WALK;
    f.excludeFlags = 0;
    b.base = nav.getPolyRefBase(nav.getTile(0));
    return 1;
  }
  // The nearest walkable point within the half extents: its polygon (0: none), the point to out.
  function nearest(bid, pPtr, ex, ey, ez, outPtr) {
    const b = backends[bid];
    if (!b.query) return 0;
    const r = b.query.findNearestPoly(vec(pPtr), { halfExtents: { x: ex, y: ey, z: ez }, filter: b.filter });
    if (!r.success || !r.nearestRef) return 0;
    put(outPtr, 0, r.nearestPoint);
    return r.nearestRef;
  }
  function addAgent(bid, pPtr, radius, height, speed, accel) {
    const b = backends[bid];
    if (!b.crowd) return -1;
    const agent = b.crowd.addAgent(vec(pPtr), {
      radius, height, maxAcceleration: accel, maxSpeed: speed,
      collisionQueryRange: radius * 12, pathOptimizationRange: radius * 30, separationWeight: 0,
      updateFlags: 1 | 2 | 4 | 8,  // anticipate turns, obstacle avoidance, optimise by sight and by topology
      obstacleAvoidanceType: 3,
    });
    return agent && agent.agentIndex >= 0 ? agent.agentIndex : -1;
  }
  const agent = (bid, i) => backends[bid].crowd.getAgent(i);
  function removeAgent(bid, i) { backends[bid].crowd.removeAgent(i); }
  function moveTarget(bid, i, ref, pPtr) {
    const a = f32(pPtr, 3);
    backends[bid].crowd.raw.requestMoveTarget(i, ref, [a[0], a[1], a[2]]);
  }
  function resetTarget(bid, i) { agent(bid, i).resetMoveTarget(); }
  function setSpeed(bid, i, speed) { agent(bid, i).updateParameters({ maxSpeed: speed }); }
  function teleport(bid, i, pPtr) {
    const a = agent(bid, i);
    a.teleport(vec(pPtr));
    a.raw.set_vel(0, 0); a.raw.set_vel(1, 0); a.raw.set_vel(2, 0);
  }
  function step(bid, dt) { if (backends[bid].crowd) backends[bid].crowd.update(dt); }
  // Position, velocity, then [corners, the last corner is the path's end,
  // distance still to walk (along the corners, then on to the target when
  // the corners stop short of it), walking toward a valid target].
  function agentState(bid, i, outPtr) {
    const a = agent(bid, i);
    put(outPtr, 0, a.position());
    put(outPtr, 1, a.velocity());
    const corners = a.corners();
    let at = a.position(), sum = 0;
    for (const c of corners) { sum += Math.hypot(c.x - at.x, c.y - at.y, c.z - at.z); at = c; }
    const n = corners.length;
    const end = n > 0 && (a.raw.get_cornerFlags(n - 1) & 2) !== 0;  // the straight path's end
    if (n === 0 || !end) {
      const t = a.target();
      sum += Math.hypot(t.x - at.x, t.y - at.y, t.z - at.z);
    }
    const walking = a.state() === 1 && a.raw.targetState === 3;  // walking, target valid
    put(outPtr, 2, { x: n, y: end ? 1 : 0, z: sum });
    HEAPF32[(outPtr >> 2) + 9] = walking ? 1 : 0;
  }
  function findPath(bid, fromPtr, toPtr, outPtr, max) {
    const b = backends[bid];
    if (!b.query) return 0;
    const opts = { halfExtents: { x: 2, y: 4, z: 2 }, filter: b.filter };
    const s = b.query.findNearestPoly(vec(fromPtr), opts);
    const e = b.query.findNearestPoly(vec(toPtr), opts);
    if (!s.nearestRef || !e.nearestRef) return 0;
    const path = b.query.findPath(s.nearestRef, e.nearestRef, s.nearestPoint, e.nearestPoint, { filter: b.filter, maxPathPolys: 512 });
    const n = path.polys.size;
    // A partial path ends short of the goal: no path joins the two.
    if (!path.success || n === 0 || path.polys.get(n - 1) !== e.nearestRef) { path.polys.destroy(); return 0; }
    const straight = b.query.findStraightPath(s.nearestPoint, e.nearestPoint, path.polys, { maxStraightPathPoints: max });
    const m = Math.min(max, straight.straightPathCount);
    for (let k = 0; k < m; ++k) {
      put(outPtr, k, { x: straight.straightPath.get(k * 3), y: straight.straightPath.get(k * 3 + 1), z: straight.straightPath.get(k * 3 + 2) });
    }
    straight.straightPath.destroy(); straight.straightPathFlags.destroy(); straight.straightPathRefs.destroy();
    path.polys.destroy();
    return m;
  }
  function setDoor(bid, door, open) {
    const b = backends[bid];
    if (!b.nav || door < 0 || door >= b.mesh.doorPolygons.length) return;
    for (const p of b.mesh.doorPolygons[door]) b.nav.setPolyFlags(b.base | p, open ? WALK | DOOR : DOOR);
  }

  return {
    load(core, wasmFactory) {
      return core.init(wasmFactory).then(() => { R = core; });
    },
    fail(why) { failed = String(why); },
    ready() { return R !== null; },
    why() { return failed; },
    bake, polygons: (id) => (meshes[id] ? meshes[id].polygons : 0), freeMesh: (id) => { delete meshes[id]; },
    makeBackend, freeBackend: (id) => { release(backends[id]); delete backends[id]; },
    setMesh, nearest, addAgent, removeAgent, moveTarget, resetTarget, setSpeed, teleport, step, agentState,
    findPath, setDoor,
  };
})();

// Both packages are loaded before main() (a run dependency taken in preRun,
// once the runtime's own state is set up): from the build folder's
// node_modules in node, from the site's recast/ folder in the page.
if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  const nav = Module['duskNav'];
  let where;
  if (typeof process === 'object' && typeof require === 'function') {
    const path = require('path');
    const url = require('url');
    const root = process.env['DUSK_RECAST_DIR'] || path.join(__dirname, '..', 'node', 'node_modules', '@recast-navigation');
    where = (name) => url.pathToFileURL(path.join(root, name)).href;
  } else {
    where = (name) => new URL('recast/' + name, document.baseURI).href;
  }
  addRunDependency('recast-navigation');
  Promise.all([import(where('core/dist/index.mjs')), import(where('wasm/dist/recast-navigation.wasm-compat.js'))])
    .then((modules) => nav.load(modules[0], modules[1].default))
    .catch((e) => nav.fail(e && e.message ? e.message : e))
    .finally(() => removeRunDependency('recast-navigation'));
});
