// Turns Iconify icon data into standalone SVG files: the pure part of the picture extraction.

// Every string value of an "icon" key, wherever it sits in the library, with where it was found.
export function iconReferences(node, where, found) {
  if (Array.isArray(node)) {
    node.forEach((item, i) => iconReferences(item, `${where}[${i}]`, found));
  } else if (node && typeof node === 'object') {
    for (const [key, value] of Object.entries(node)) {
      const here = where ? `${where}.${key}` : key;
      if (key === 'icon' && typeof value === 'string') {
        if (!found.has(value)) found.set(value, here);
      } else {
        iconReferences(value, here, found);
      }
    }
  }
  return found;
}

// An icon's data with its aliases followed: the box comes from the nearest definition,
// flips toggle and rotations (in quarter turns) add up along the chain.
export function resolveIcon(data, name) {
  const chain = [];
  let current = name;
  while (!(current in data.icons)) {
    const alias = data.aliases?.[current];
    if (!alias || chain.length > 32) return null;
    chain.push(alias);
    current = alias.parent;
  }
  const icon = data.icons[current];
  const result = {
    body: icon.body,
    left: data.left ?? 0,
    top: data.top ?? 0,
    width: data.width ?? 16,
    height: data.height ?? 16,
    hFlip: false,
    vFlip: false,
    rotate: 0,
  };
  for (const layer of [icon, ...chain.reverse()]) {
    for (const key of ['left', 'top', 'width', 'height']) {
      if (layer[key] !== undefined) result[key] = layer[key];
    }
    result.hFlip = result.hFlip !== !!layer.hFlip;
    result.vFlip = result.vFlip !== !!layer.vFlip;
    result.rotate += layer.rotate ?? 0;
  }
  return result;
}

// A complete SVG document for one resolved icon, its flips and rotation applied as a transform.
export function iconSvg(icon) {
  const box = { left: icon.left, top: icon.top, width: icon.width, height: icon.height };
  const transforms = [];
  let rotation = icon.rotate;
  if (icon.hFlip && icon.vFlip) {
    rotation += 2;
  } else if (icon.hFlip) {
    transforms.push(`translate(${box.width + box.left} ${-box.top})`, 'scale(-1 1)');
    box.left = box.top = 0;
  } else if (icon.vFlip) {
    transforms.push(`translate(${-box.left} ${box.height + box.top})`, 'scale(1 -1)');
    box.left = box.top = 0;
  }
  rotation = ((rotation % 4) + 4) % 4;
  if (rotation === 1) {
    const c = box.height / 2 + box.top;
    transforms.unshift(`rotate(90 ${c} ${c})`);
  } else if (rotation === 2) {
    transforms.unshift(`rotate(180 ${box.width / 2 + box.left} ${box.height / 2 + box.top})`);
  } else if (rotation === 3) {
    const c = box.width / 2 + box.left;
    transforms.unshift(`rotate(-90 ${c} ${c})`);
  }
  if (rotation % 2 === 1) {
    [box.left, box.top] = [box.top, box.left];
    [box.width, box.height] = [box.height, box.width];
  }
  const body = transforms.length ? `<g transform="${transforms.join(' ')}">${icon.body}</g>` : icon.body;
  return '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"' +
    ` width="${box.width}" height="${box.height}"` +
    ` viewBox="${box.left} ${box.top} ${box.width} ${box.height}">${body}</svg>\n`;
}

// A few names of the set that share a word with a missing one, to help fix a typo.
export function nearNames(data, name) {
  const words = name.split('-').filter((w) => w.length > 2);
  const all = [...Object.keys(data.icons), ...Object.keys(data.aliases ?? {})];
  return all.filter((n) => words.some((w) => n.includes(w))).slice(0, 6);
}
