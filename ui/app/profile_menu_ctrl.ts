// The profile menu of the lobby's top bar: rename, switch, create, delete.
import { t } from './i18n';
import {
  NAME_MAX,
  activeProfile,
  cleanName,
  createProfile,
  deleteProfile,
  loadProfileRegistry,
  renameProfile,
  switchProfile,
  type ProfileEntry,
} from './profiles';

export const DELETE_ARM_MS = 4000;

export class ProfileMenuCtrl {
  open = false;
  error = '';
  renameField = '';
  newField = '';
  armed: string | null = null; // id whose delete button was pressed once
  private armTimer: ReturnType<typeof setTimeout> | null = null;

  constructor(
    private readonly redraw: () => void,
    private readonly onRenamed: (name: string) => void,
    private readonly restart: () => void,
  ) {}

  active(): ProfileEntry {
    return activeProfile();
  }

  others(): ProfileEntry[] {
    const reg = loadProfileRegistry();
    return reg.profiles.filter((p) => p.id !== reg.active);
  }

  canRename(): boolean {
    const clean = cleanName(this.renameField);
    return clean !== '' && clean !== this.active().name;
  }

  toggle = (): void => {
    this.open = !this.open;
    if (this.open) {
      this.error = '';
      this.renameField = this.active().name;
    }
    this.redraw();
  };

  close = (): void => {
    if (!this.open) return;
    this.open = false;
    this.disarm();
    this.redraw();
  };

  setRenameField = (v: string): void => {
    this.renameField = v.slice(0, NAME_MAX);
    this.redraw();
  };

  setNewField = (v: string): void => {
    this.newField = v.slice(0, NAME_MAX);
    this.redraw();
  };

  rename = (): void => {
    if (!this.canRename()) return;
    const name = cleanName(this.renameField);
    if (renameProfile(this.active().id, name)) this.onRenamed(name);
    this.redraw();
  };

  switchTo = async (id: string): Promise<void> => {
    const error = await switchProfile(id);
    if (error === null) return this.restart();
    this.error = error;
    this.redraw();
  };

  create = async (): Promise<void> => {
    if (this.newField.trim() === '') return;
    const entry = await createProfile(this.newField);
    if (!entry) {
      this.error = t(
        'Impossible de créer ce profil (nom vide ou stockage plein).',
        "Couldn't create this profile (empty name or storage full).",
      );
      return this.redraw();
    }
    this.newField = '';
    await this.switchTo(entry.id);
  };

  // First press arms, a second within 4000 ms deletes; otherwise it disarms.
  pressDelete = (id: string): void => {
    if (this.armed === id) {
      this.disarm();
      deleteProfile(id);
    } else {
      this.disarm();
      this.armed = id;
      this.armTimer = setTimeout(() => {
        this.armed = null;
        this.armTimer = null;
        this.redraw();
      }, DELETE_ARM_MS);
    }
    this.redraw();
  };

  private disarm(): void {
    if (this.armTimer) clearTimeout(this.armTimer);
    this.armTimer = null;
    this.armed = null;
  }
}
